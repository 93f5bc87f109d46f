/*
 * Checks how animator layers mix bone by bone and how culling gates a hidden animator. TwoLayers
 * builds a controller whose angles are chosen so that a bone's final pitch shows which layer drove
 * it. The tests make a character from it, run frames and read the result back through PitchOf, so
 * their expected numbers hang on the 40, 20 and 0 degrees and the 0.5 weight set there.
 */
#include "AnimKit.h"

using namespace animkit;
using B = HumanBodyBones;

namespace {
std::shared_ptr<AnimationClip> Pitch(B bone, float degrees) {
    auto c = Clip(1);
    c->AddKey(bone, 0, Quaternion::Euler(degrees, 0, 0));
    return c;
}

// Base pitches spine and head; the overlay layer drives the spine only.
std::shared_ptr<AnimatorController> TwoLayers() {
    auto base = Pitch(B::Spine, 40);
    base->AddKey(B::Head, 0, Quaternion::Euler(20, 0, 0));
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base");
    c->AddState(0, "Lean", AnimatorController::ClipMotion(base));
    c->AddLayer("Overlay", 0.5f);
    c->AddState(1, "Straight", AnimatorController::ClipMotion(Pitch(B::Spine, 0)));
    return c;
}

// The angle to identity has no sign, so it equals the pitch only because the clips here rotate
// about x alone, by 0 to 40 degrees.
float PitchOf(const HumanoidSkeleton* s, B bone) {
    return Quaternion::Angle(Quaternion::identity(), s->bone(bone)->localRotation());
}
} // namespace

class LayerTest : public EngineFixture {};

TEST_F(LayerTest, AnUpperLayerOverridesOnlyTheBonesItDrivesByItsWeight) {
    Character ch = MakeCharacter(TwoLayers(), true);
    RunFrames(1);
    // Half of the base's 40 and half of the overlay's 0 give 20. The head has no key in the
    // overlay, so it keeps the base's full 20.
    EXPECT_NEAR(PitchOf(ch.skeleton, B::Spine), 20, 0.05f);
    EXPECT_NEAR(PitchOf(ch.skeleton, B::Head), 20, 0.05f);

    ch.animator->SetLayerWeight(1, 1.4f);
    EXPECT_EQ(ch.animator->GetLayerWeight(1), 1) << "kept in 0..1";
    RunFrames(1);
    EXPECT_NEAR(PitchOf(ch.skeleton, B::Spine), 0, 0.05f);
    ch.animator->SetLayerWeight(1, -0.3f);
    EXPECT_EQ(ch.animator->GetLayerWeight(1), 0);
    RunFrames(1);
    EXPECT_NEAR(PitchOf(ch.skeleton, B::Spine), 40, 0.05f);
    EXPECT_EQ(ch.animator->GetLayerWeight(7), 0) << "no such layer";
}

// A hidden animator: culling off animates fully, the transform cull keeps the machine and root
// motion going but leaves the bones, the complete cull stops everything.
TEST_F(LayerTest, CullingModesActOnlyWhileHidden) {
    struct Case {
        AnimatorCullingMode mode;
        bool visible;
        bool advances, posesBones;
    };
    const Case cases[] = {
        {AnimatorCullingMode::AlwaysAnimate, false, true, true},
        {AnimatorCullingMode::CullUpdateTransforms, false, true, false},
        {AnimatorCullingMode::CullCompletely, false, false, false},
        {AnimatorCullingMode::CullCompletely, true, true, true},
    };
    for (const Case& k : cases) {
        Character ch = MakeCharacter(TwoLayers(), true);
        ch.animator->SetCullingMode(k.mode);
        ch.animator->SetVisible(k.visible);
        RunFrames(5);
        EXPECT_EQ(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime > 0, k.advances)
            << static_cast<int>(k.mode) << " visible " << k.visible;
        // One degree separates a posed head, at 20, from one left at rest.
        EXPECT_EQ(PitchOf(ch.skeleton, B::Head) > 1, k.posesBones)
            << static_cast<int>(k.mode) << " visible " << k.visible;
        Object::Destroy(ch.object);
        RunFrames(1);
    }
}
