#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "content/ContentScenes.h"
#include "content/level1/Level1Missions.h"
#include "missions/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/SkeletonRenderer.h"

namespace {
struct HostageCase {
    int mission;
    const char* tag;
};

// The girls the hero brings home are people, not props: each stands on the ground of her mission's
// site as a skinned humanoid, inside the tagged volume the hero's contacts answer to.
class MissionHostageScenario : public EngineFixture, public ::testing::WithParamInterface<HostageCase> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::DeleteAll();
        ContentScenes::RegisterAll();
        ASSERT_TRUE(SceneManager::LoadNow("Level1"));
        ASSERT_NE(UIManager::_instance.get(), nullptr);
    }
};
} // namespace

TEST_P(MissionHostageScenario, StandsAsADressedHumanoidInsideHerTaggedVolume) {
    const HostageCase c = GetParam();
    GameObject* group = UIManager::_instance->Levels[static_cast<size_t>(c.mission)].get();
    ASSERT_NE(group, nullptr);
    Transform* volume = group->transform()->Find(c.tag);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->gameObject()->tag, c.tag);
    auto* trigger = volume->gameObject()->GetComponent<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());

    Transform* body = volume->Find("Body");
    ASSERT_NE(body, nullptr);
    auto* figure = body->gameObject()->GetComponent<SkeletonRenderer>();
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->skinned);
    EXPECT_NE(body->gameObject()->GetComponent<HumanoidSkeleton>(), nullptr);
    EXPECT_NE(body->gameObject()->GetComponent<Animator>(), nullptr);
    // She stays put and out of the hero's casts, and her own colliders answer to no mission tag.
    ASSERT_NE(body->gameObject()->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(body->gameObject()->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(body->gameObject()->layer, LayerMask::IgnoreRaycast);
    EXPECT_NE(body->gameObject()->tag, c.tag);
    EXPECT_NEAR(body->position().y, Level1Missions::Site(c.mission).y, 1e-3f) << "her soles on the ground";
}

INSTANTIATE_TEST_SUITE_P(Hostages, MissionHostageScenario,
                         ::testing::Values(HostageCase{1, "GirleChair"}, HostageCase{6, "Girls"}));
