/*
 * Checks the Animation component's fades, queue and default clip by reading one bone. Each clip
 * holds the spine at its own constant pitch, so the spine's angle shows how far a blend has got,
 * whatever the playback time. Frames last 0.02 s, and the run times are chosen to land just before
 * or just after a clip or fade ends.
 */
#include "platform/anim/Animation.h"
#include "AnimKit.h"

using namespace animkit;

namespace {
// A clip that holds the spine at a fixed pitch, so blends can be read off the bone.
std::shared_ptr<AnimationClip> Leaning(float pitch, float length, bool loop) {
    // The single key at time 0 holds for the whole length, so the clip adds no movement of its own
    // to a measured blend.
    auto c = Clip(length, loop);
    c->AddKey(HumanBodyBones::Spine, 0, Quaternion::Euler(pitch, 0, 0));
    return c;
}
} // namespace

class AnimationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        object = GameObject::Create("Creature");
        skeleton = HumanoidSkeleton::Build(object);
        anim = object->AddComponent<Animation>();
        anim->AddClip(Leaning(0, 1, true), "idle");
        anim->AddClip(Leaning(40, 1, true), "walk");
        anim->AddClip(Leaning(-20, 0.5f, false), "hit");
        anim->AddClip(Leaning(80, 1, false), "die");
    }
    // The angle is unsigned: "hit", at -20, would read as 20.
    float SpinePitch() const {
        return Quaternion::Angle(Quaternion::identity(),
                                 skeleton->bone(HumanBodyBones::Spine)->localRotation());
    }
    GameObject* object = nullptr;
    HumanoidSkeleton* skeleton = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, CrossFadeBlendsOverItsTime) {
    ASSERT_TRUE(anim->Play("idle"));
    RunFrames(1);
    anim->CrossFade("walk", 0.3f);
    RunSeconds(0.16); // 8 frames of 0.02 s: a little over half
    // From 0 to 40 degrees, 0.16 s of a 0.3 s fade gives about 21.3. The tolerance of 1 degree is
    // less than one frame's change, about 2.7.
    EXPECT_NEAR(SpinePitch(), 40 * 0.16f / 0.3f, 1.0f);
    RunSeconds(0.2);
    EXPECT_NEAR(SpinePitch(), 40, 0.01f);
    EXPECT_TRUE(anim->IsPlaying("walk"));
    EXPECT_FALSE(anim->Play("missing"));
}

TEST_F(AnimationTest, AQueuedFadeStartsWhenTheOneShotCompletes) {
    anim->Play("walk");
    anim->CrossFade("hit", 0.1f);
    anim->CrossFadeQueued("idle", 0.3f);
    // "hit" lasts 0.5 s. Still being current at 0.4 s shows that the queued fade does not begin
    // its own 0.3 s early; by 0.6 s it has started.
    RunSeconds(0.4);
    EXPECT_EQ(anim->currentClip(), "hit");
    RunSeconds(0.2);
    EXPECT_EQ(anim->currentClip(), "idle");
    EXPECT_TRUE(anim->isPlaying());
    RunSeconds(2);
    EXPECT_TRUE(anim->isPlaying()) << "a looping clip goes on";
}

TEST_F(AnimationTest, AOneShotWithNothingQueuedStopsAndHoldsItsLastPose) {
    anim->Play("idle");
    anim->CrossFade("die", 0.3f);
    RunSeconds(0.9);
    EXPECT_TRUE(anim->isPlaying());
    // This brings the total to 1.1 s, past the 1 s clip. The fade ended long before, so the held
    // pose is the full 80 degrees.
    RunSeconds(0.2);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(SpinePitch(), 80, 0.01f);
    // Queuing onto a stopped component starts at once.
    anim->CrossFadeQueued("idle", 0.3f);
    // No frame runs in between, so the change must come from the call itself.
    EXPECT_EQ(anim->currentClip(), "idle");
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClip) {
    GameObject* other = GameObject::Create("Other");
    HumanoidSkeleton::Build(other);
    auto* a = other->AddComponent<Animation>();
    a->AddClip(Leaning(10, 1, true), "idle");
    a->defaultClip = "idle";
    // Adding clips and naming a default starts nothing; the first frame does.
    EXPECT_FALSE(a->isPlaying());
    RunFrames(1);
    EXPECT_TRUE(a->IsPlaying("idle"));
}
