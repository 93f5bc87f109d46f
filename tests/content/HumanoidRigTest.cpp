#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "EngineFixture.h"
#include "content/HumanoidRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkeletonRenderer.h"

class HumanoidRigTest : public EngineFixture {};

// The capsule must cover the figure from sole to crown at every size, or short people float and
// tall ones poke their heads through what the capsule misses.
TEST_F(HumanoidRigTest, CapsuleSpansTheFigureAtEverySize) {
    for (float factor : {0.85f, 1.0f, 1.15f}) {
        HumanoidRigSettings s;
        s.name = "Walker";
        s.proportions = HumanoidRig::Scaled(factor);
        s.position = {3, 0, 4};
        HumanoidRigParts rig = HumanoidRig::Build(s);
        const CapsuleCollider& c = *rig.capsule;
        const float bottom = s.position.y + c.center().y - c.height() * 0.5f;
        const float top = s.position.y + c.center().y + c.height() * 0.5f;
        const float crown = rig.skeleton->bone(HumanBodyBones::Head)->position().y + s.proportions.head;
        EXPECT_NEAR(bottom, 0, 1e-4f) << factor;
        EXPECT_NEAR(top, crown, 1e-3f) << factor;
        EXPECT_NEAR(rig.skeleton->hips()->position().y, 0.95f * factor, 1e-3f) << factor;
    }
}

// Passive ragdoll: the bones ride the animation as kinematic triggers on the ragdoll layer, away
// from the root's own layer, until a character frees them.
TEST_F(HumanoidRigTest, RagdollBonesArePassiveOnTheRagdollLayer) {
    HumanoidRigSettings s;
    s.name = "Walker";
    s.tag = "Human";
    s.layer = LayerMask::Pedestrians;
    s.ragdollMass = 60;
    s.hitTrigger = true;
    HumanoidRigParts rig = HumanoidRig::Build(s);
    EXPECT_EQ(rig.root->layer, LayerMask::Pedestrians);
    float mass = 0;
    ASSERT_FALSE(rig.skeleton->ragdollBodies().empty());
    for (Rigidbody* body : rig.skeleton->ragdollBodies()) {
        EXPECT_TRUE(body->isKinematic());
        EXPECT_EQ(body->gameObject()->layer, LayerMask::Ragdoll);
        EXPECT_TRUE(body->GetComponent<CapsuleCollider>()->isTrigger());
        mass += body->mass();
    }
    EXPECT_NEAR(mass, 60, 1e-3f);
    ASSERT_NE(rig.hitTrigger, nullptr);
    EXPECT_TRUE(rig.hitTrigger->isTrigger());
    EXPECT_EQ(rig.hitTrigger->gameObject()->tag, "Human");
    EXPECT_EQ(rig.hitTrigger->gameObject()->layer, LayerMask::Pedestrians);
    EXPECT_EQ(rig.hitTrigger->attachedRigidbody(), rig.body);
}

// Every humanoid is drawn as a skinned body; passers-by differ in skin and clothes, and the same
// seed dresses the same person.
TEST_F(HumanoidRigTest, PeopleGetSkinnedBodiesInVariedClothes) {
    HumanoidRigSettings s;
    s.name = "Walker";
    EXPECT_TRUE(HumanoidRig::Build(s).figure->skinned);

    std::set<std::tuple<float, float, float>> shirts, skins;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        HumanoidRigSettings person;
        HumanoidRig::DressAsPasserBy(person, seed);
        shirts.insert({person.material.color.r, person.material.color.g, person.material.color.b});
        const Color skin = person.look[BodyLook::Region::Head].color;
        skins.insert({skin.r, skin.g, skin.b});
        HumanoidRigSettings again;
        HumanoidRig::DressAsPasserBy(again, seed);
        EXPECT_EQ(again.material.color, person.material.color);
    }
    EXPECT_GE(shirts.size(), 6u);
    EXPECT_GE(skins.size(), 4u);
}
