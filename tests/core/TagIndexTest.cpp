/*
 * Checks the tag finders against a plain walk over the active scene's objects after each of a
 * series of changes. The steps retag, deactivate, reparent, destroy, create and load, and after
 * each one the finders must give the same objects in the same order as the walk. The steps share
 * one scene and build on each other, so moving or removing one changes what the later ones test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace {
// No object here is ever tagged "Nobody", so that entry checks the empty result at each step.
const char* const kTags[] = {"Climb", "Enemy", "Player", "Untagged", "Nobody"};

// What the finders answered before the index: every active object of the active scene, in its order.
std::vector<GameObject*> PlainScan(std::string_view tag) {
    // Objects waiting to be destroyed are not filtered out, so the finders must still return them
    // for as long as they count as active.
    std::vector<GameObject*> out;
    for (const auto& o : SceneManager::GetActiveScene().objects())
        if (o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

// Skips objects already marked for destruction and returns null when no other has the name. The
// steps use the result without a check, so the name must exist at that point.
GameObject* Named(const char* name) {
    for (const auto& o : SceneManager::GetActiveScene().objects())
        if (o->name == name && !o->pendingKill()) return o.get();
    return nullptr;
}

GameObject* Tagged(const char* name, const char* tag, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    // The tag is assigned after creation, so each use also tests that a change on an existing
    // object is noticed.
    go->tag = tag;
    return go;
}
} // namespace

class TagIndexTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneManager::Register("Street", 1, [](Scene&) {
            GameObject* block = GameObject::Create("Block");
            Tagged("LipA", "Climb", block);
            Tagged("LipB", "Climb", block);
            Tagged("Hero", "Player");
            GameObject* hidden = GameObject::Create("Hidden");
            // The parent is switched off before LipC is created under it, so LipC is inactive only
            // through its parent.
            hidden->SetActive(false);
            Tagged("LipC", "Climb", hidden);
            Tagged("LipD", "Climb");
            GameObject* keeper = Tagged("Keeper", "Climb");
            GameObject::DontDestroyOnLoad(keeper);
        });
        SceneManager::Register("Roofs", 2, [](Scene&) { Tagged("RoofLip", "Climb"); });
        // A fatal failure in SetUp keeps the test body from running on a scene that was not
        // loaded.
        ASSERT_TRUE(SceneManager::LoadNow("Street"));
    }

    void ExpectSameAsScan(const std::string& step) {
        // One buffer serves all tags, so the finder has to replace its contents; if it appended,
        // the second tag would already fail.
        std::vector<GameObject*> buffer;
        for (const char* tag : kTags) {
            SCOPED_TRACE(step + ", tag " + tag);
            const std::vector<GameObject*> expected = PlainScan(tag);
            GameObject::FindGameObjectsWithTag(tag, buffer);
            EXPECT_EQ(buffer, expected);
            EXPECT_EQ(GameObject::FindGameObjectsWithTag(tag), expected);
            EXPECT_EQ(GameObject::FindWithTag(tag), expected.empty() ? nullptr : expected.front());
        }
    }
};

TEST_F(TagIndexTest, FindsWhatAPlainScanFindsAcrossChanges) {
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // Climb starts as LipA, LipB, LipD and Keeper, since LipC is hidden. Retagging LipB and
    // tagging it back must return it to its place in the scene's order, not to the end.
    // Deactivating Block then removes LipA and LipB without touching their own flags, and
    // activating Hidden brings in LipC together with LipD, which was moved there before.
    const Step steps[] = {
        {"as built", [] {}},
        {"retagged", [] { Named("LipB")->tag = "Enemy"; }},
        {"tagged back, in its old place", [] { Named("LipB")->tag = "Climb"; }},
        {"tag copied from another object", [] { Named("Block")->tag = Named("Hero")->tag; }},
        {"parent deactivated", [] { Named("Block")->SetActive(false); }},
        {"parent reactivated", [] { Named("Block")->SetActive(true); }},
        {"moved under an inactive parent",
         [] { Named("LipD")->transform()->SetParent(Named("Hidden")->transform()); }},
        {"inactive parent activated", [] { Named("Hidden")->SetActive(true); }},
        {"destroy asked, frame not over", [] { Object::Destroy(Named("LipA")); }},
        {"destroyed at the frame's end", [this] { RunFrames(1); }},
        {"destroyed at once with its children", [] { Named("Hidden")->DestroyNow(); }},
        {"retagged while waiting to be freed",
         [] {
             // The pointer is kept because Named no longer finds the hero once Destroy has been
             // called.
             GameObject* hero = Named("Hero");
             Object::Destroy(hero);
             hero->tag = "Climb";
         }},
        {"freed", [this] { RunFrames(1); }},
        {"created late", [] { Tagged("LateLip", "Climb"); }},
        {"next scene, with a survivor", [] { ASSERT_TRUE(SceneManager::LoadNow("Roofs")); }},
        {"survivor retagged in its new scene", [] { Named("Keeper")->tag = "Enemy"; }},
    };
    for (const Step& step : steps) {
        step.act();
        ExpectSameAsScan(step.what);
    }
    // LipB was tagged back early on, so after the last step Keeper is the only Enemy.
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), Named("Keeper"));
}
