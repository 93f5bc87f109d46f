/*
 * Covers scene loading and prefab instantiation: when a load takes effect, what survives it, how
 * unknown scenes are treated and when Awake runs. SetUp registers two scenes whose builders create
 * a few objects, and the tests switch between them either at once or at the end of a frame.
 * Counter copies a value set by the builder during its Awake, which reveals whether Awake ran
 * before or after the builder's code.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace {
struct Counter : Behaviour {
    // Shared by all Counters, so SetUp zeroes it for each test.
    static inline int awakes = 0;
    int setByBuilder = 0;
    // Stays -1 until Awake has run, which tells "not awake yet" apart from a value of 0.
    int seenInAwake = -1;
    void Awake() override {
        ++awakes;
        seenInAwake = setByBuilder;
    }
};
} // namespace

class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Counter::awakes = 0;
        SceneManager::Register("One", 1, [](Scene&) {
            auto* c = GameObject::Create("one")->AddComponent<Counter>();
            // This is set after AddComponent returns, so Awake sees 7 only if it is held back
            // until the builder is done.
            c->setByBuilder = 7;
            GameObject* keeper = GameObject::Create("keeper");
            GameObject::Create("keeper child", keeper);
            // Only the parent is marked; the child has to survive as part of its hierarchy.
            GameObject::DontDestroyOnLoad(keeper);
        });
        SceneManager::Register("Two", 2, [](Scene&) { GameObject::Create("two"); });
    }
};

TEST_F(SceneTest, LoadHappensAtEndOfFrameAndKeepsOnlySurvivors) {
    ASSERT_TRUE(SceneManager::LoadNow("One"));
    auto* one = GameObject::Find("one")->GetComponent<Counter>();
    EXPECT_EQ(one->seenInAwake, 7) << "Awake runs after the builder set its values";
    // The raw pointer one is invalid after the next load, whereas a Ref can still be asked and
    // turns false.
    Ref<GameObject> oneRef(one->gameObject());

    SceneManager::LoadScene("Two");
    // LoadScene only records the request: the old scene stays active and its objects alive until
    // the frame ends.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "One");
    EXPECT_TRUE(oneRef);
    RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
    EXPECT_FALSE(oneRef);
    EXPECT_NE(GameObject::Find("two"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("keeper child"), nullptr);
}

TEST_F(SceneTest, LoadByBuildIndexAndUnknownScenesAreRefused) {
    SceneManager::LoadScene(2);
    RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
    EXPECT_FALSE(SceneManager::LoadNow("NoSuchScene"));
    // An unknown name leaves the active scene as it is and must not stay pending, or later frames
    // would keep a load waiting.
    SceneManager::LoadScene("NoSuchScene");
    RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
    EXPECT_FALSE(SceneManager::loadPending());
}

TEST_F(SceneTest, BeforeLoadHooksRunOnEveryLoad) {
    // Hooks stay registered for the life of the process, so the counter must outlive the test.
    auto flushes = std::make_shared<int>(0);
    // The lambda holds its own shared_ptr, so later loads in other tests still write to a live
    // counter.
    SceneManager::AddBeforeLoadHook([flushes] { ++*flushes; });
    SceneManager::LoadNow("One");
    SceneManager::LoadScene("Two");
    RunFrames(1);
    // The immediate load and the deferred one each run the hook once.
    EXPECT_EQ(*flushes, 2);
}

TEST_F(SceneTest, InstantiateNamesClonesAndAwakesAfterTheFactory) {
    Prefab prefab("Zombie", [] {
        GameObject* root = GameObject::Create("Zombie");
        root->AddComponent<Counter>()->setByBuilder = 3;
        GameObject::Create("Head", root);
        return root;
    });
    GameObject* clone = Instantiate(prefab, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(clone->name, "Zombie(Clone)");
    // The factory sets 3 after adding the component, so Awake must wait until the factory has
    // returned.
    EXPECT_EQ(clone->GetComponent<Counter>()->seenInAwake, 3);
    EXPECT_EQ(clone->transform()->position(), Vector3(1, 2, 3));
    EXPECT_NE(clone->transform()->Find("Head"), nullptr);
}
