/*
 * Checks how a selector text, either an object name or "tag:" and a tag, is parsed and which scene
 * objects it then picks, with and without inactive ones. Bad text gives an empty result and a
 * message in the error string.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/input/ObjectSelector.h"

class SelectorTest : public EngineFixture {};

TEST_F(SelectorTest, NamesAndTagsPickTheirObjects) {
    GameObject* a = GameObject::Create("Gunman");
    a->tag = "DestroyAble";
    GameObject* b = GameObject::Create("Gunman");
    b->SetActive(false);
    GameObject* c = GameObject::Create("Box", a);
    c->tag = "DestroyAble";
    GameObject::Create("tag:DestroyAble"); // a name that looks like a selector is not one

    std::string error;
    std::vector<GameObject*> out;
    auto byName = ObjectSelector::Parse("Gunman", error);
    ASSERT_TRUE(byName);
    byName->Select(out, false);
    EXPECT_EQ(out, (std::vector<GameObject*>{a}));
    // Passing true takes in the inactive object as well. Select replaces what the list held;
    // otherwise the earlier result would make this {a, a, b}.
    byName->Select(out, true);
    EXPECT_EQ(out, (std::vector<GameObject*>{a, b}));

    auto byTag = ObjectSelector::Parse("tag:DestroyAble", error);
    ASSERT_TRUE(byTag);
    byTag->Select(out, false);
    EXPECT_EQ(out, (std::vector<GameObject*>{a, c}));
    a->SetActive(false);
    byTag->Select(out, false);
    EXPECT_TRUE(out.empty()) << "the child is inactive with its parent";
    // With inactive objects allowed, the parent is found again, ahead of its child.
    EXPECT_EQ(byTag->First(true), a);

    EXPECT_FALSE(ObjectSelector::Parse("", error));
    EXPECT_EQ(error, "expected an object name or \"tag:TAG\"");
    EXPECT_FALSE(ObjectSelector::Parse("tag:", error));
    EXPECT_EQ(error, "expected a tag after \"tag:\"");
}
