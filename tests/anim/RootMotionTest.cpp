#include "AnimKit.h"
#include "platform/core/AssetPath.h"

using namespace animkit;

namespace {
// Applies the animator's root motion to its transform, as the hero's handler does for his body.
class Mover : public Behaviour {
public:
    bool apply = true;
    Vector3 total;
    int calls = 0;
    void OnAnimatorMove() override {
        Animator* a = GetComponent<Animator>();
        ++calls;
        total += a->deltaPosition();
        if (!apply) return;
        transform()->SetPosition(transform()->position() + a->deltaPosition());
        transform()->SetRotation(transform()->rotation() * a->deltaRotation());
    }
};

std::shared_ptr<AnimatorController> OneClip(std::shared_ptr<AnimationClip> clip) {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base");
    c->AddState(0, "Walk", AnimatorController::ClipMotion(std::move(clip)));
    return c;
}
} // namespace

class RootMotionTest : public EngineFixture {};

TEST_F(RootMotionTest, OneSecondOfTheWalkClipCoversItsVelocityInTheCharactersFacing) {
    auto walk = AnimationClip::Load(AssetPath::Resolve("anim/clips/walk.json"));
    Character ch = MakeCharacter(OneClip(std::const_pointer_cast<AnimationClip>(walk)));
    auto* mover = ch.object->AddComponent<Mover>();
    ch.object->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); // facing +x
    RunSeconds(1);
    const float speed = walk->RootVelocity(0).z;
    EXPECT_GT(speed, 0);
    EXPECT_NEAR(ch.object->transform()->position().x, speed, 1e-3f);
    EXPECT_NEAR(ch.object->transform()->position().z, 0, 1e-3f);
    EXPECT_EQ(mover->calls, 50);
}

TEST_F(RootMotionTest, NothingMovesTheObjectUnlessAHandlerAppliesIt) {
    struct Case {
        const char* label;
        bool handler, handlerApplies, applyRootMotion;
        float expectedZ;
    };
    const Case cases[] = {
        {"no handler, root motion off", false, false, false, 0},
        {"no handler, root motion on", false, false, true, 2},
        {"handler ignores it", true, false, true, 0},
        {"handler applies it", true, true, false, 2},
    };
    for (const Case& k : cases) {
        Character ch = MakeCharacter(OneClip(Clip(1, true, {0, 0, 2})));
        ch.animator->applyRootMotion = k.applyRootMotion;
        if (k.handler) ch.object->AddComponent<Mover>()->apply = k.handlerApplies;
        RunSeconds(1);
        EXPECT_NEAR(ch.object->transform()->position().z, k.expectedZ, 1e-3f) << k.label;
        Object::Destroy(ch.object);
        RunFrames(1);
    }
}

TEST_F(RootMotionTest, TurnRateAndCurvesIntegrateOverTheUpdate) {
    auto clip = Clip(1, true, {0, 0, 0}, 90);
    Character ch = MakeCharacter(OneClip(clip));
    ch.object->AddComponent<Mover>();
    RunSeconds(1);
    EXPECT_NEAR(ch.object->transform()->eulerAngles().y, 90, 0.05f);

    // Velocity ramps 0 -> 2 m/s over the first half, then back: 1 m in all for a 2 s clip.
    auto ramp = Clip(2, false);
    ramp->motion = {{0, {0, 0, 0}, 0}, {0.5f, {0, 0, 2}, 0}, {1, {0, 0, 0}, 0}};
    Character ramped = MakeCharacter(OneClip(ramp));
    auto* mover = ramped.object->AddComponent<Mover>();
    RunSeconds(3); // the held one-shot adds nothing after 2 s
    EXPECT_NEAR(mover->total.z, 2.0f, 1e-3f);
}

TEST_F(RootMotionTest, BlendsOverTransitionsAndLayers) {
    auto c = std::make_shared<AnimatorController>();
    const int go = c->AddParameter("Go", AnimatorControllerParameterType::Trigger);
    c->AddLayer("Base");
    c->AddState(0, "Slow", AnimatorController::ClipMotion(Clip(1, true, {0, 0, 1})));
    c->AddState(0, "Fast", AnimatorController::ClipMotion(Clip(1, true, {0, 0, 3})));
    c->AddTransition(0, 0, 1, 1.0f).conditions = {
        AnimatorController::MakeCondition(go, AnimatorConditionMode::If)};
    c->AddLayer("Side", 0.5f);
    c->AddState(1, "Strafe", AnimatorController::ClipMotion(Clip(1, true, {2, 0, 0})));
    Character ch = MakeCharacter(c);
    ch.object->AddComponent<Mover>();
    ch.animator->SetTrigger("Go");
    ch.animator->Advance(0.001f);
    // Halfway through the transition the base layer blends 0.5 m and 1.5 m into 1 m forward;
    // the half-weight side layer overrides half of that with its 1 m sideways.
    ch.animator->Advance(0.5f);
    const Vector3 d = ch.animator->deltaPosition();
    EXPECT_NEAR(d.z, 0.5f, 1e-3f);
    EXPECT_NEAR(d.x, 0.5f, 1e-3f);
}

// Handlers that come, go, switch off or do not handle root motion at all are noticed from one
// frame to the next: the object moves by itself exactly while no live handler takes the motion.
TEST_F(RootMotionTest, HandlersComingAndGoingAreNoticedAtOnce) {
    class Bystander : public Behaviour {};
    Character ch = MakeCharacter(OneClip(Clip(1, true, {0, 0, 2})));
    ch.animator->applyRootMotion = true;
    auto z = [&] { return ch.object->transform()->position().z; };
    auto step = [&](int frames) {
        const float before = z();
        RunFrames(frames);
        return z() - before;
    };
    ch.object->AddComponent<Bystander>();
    EXPECT_NEAR(step(25), 1, 1e-3f) << "a behaviour without the handler takes nothing";
    Mover* mover = ch.object->AddComponent<Mover>();
    mover->apply = false;
    EXPECT_NEAR(step(25), 0, 1e-3f) << "a new handler takes it";
    EXPECT_EQ(mover->calls, 25);
    mover->SetEnabled(false);
    EXPECT_NEAR(step(25), 1, 1e-3f) << "switched off, it is passed by";
    mover->SetEnabled(true);
    EXPECT_NEAR(step(25), 0, 1e-3f);
    Object::Destroy(mover);
    RunFrames(1);
    EXPECT_NEAR(step(25), 1, 1e-3f) << "destroyed, the object moves by itself again";
    ch.object->AddComponent<Mover>();
    EXPECT_NEAR(step(25), 1, 1e-3f) << "one that applies it moves the object the same";
}
