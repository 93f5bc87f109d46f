/*
 * Checks the animator's state machine: which transitions fire and when, how normalized time runs,
 * how states are matched by name, and what Play, a controller swap, speed and update mode do to
 * the running state. Most tests edit a ThreeStates controller first, make a character from it,
 * then drive time with Advance for exact steps or with RunFrames and RunSeconds, and read the
 * state info of layer 0. The expected times rest on frames of 0.02 s, on A and B lasting 1 s and
 * on C being a 2 s one-shot.
 */
#include "AnimKit.h"
#include "platform/core/Time.h"

using namespace animkit;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

class StateMachineTest : public EngineFixture {
protected:
    // Looks at the current state of layer 0. During a transition that is still the source, so a
    // test for the destination turns true only once the blend is over.
    static bool InState(const Animator* a, const char* name) {
        return a->GetCurrentAnimatorStateInfo(0).IsName(name);
    }
};

TEST_F(StateMachineTest, ConditionsDecideTheTransition) {
    struct Case {
        const char* label;
        Type type;
        Mode mode;
        float threshold;
        // One float serves all the types: a bool is true when it is not 0, and an int is cast.
        float value;
        bool fires;
    };
    // The comparisons are strict, so a value equal to the threshold satisfies neither Greater nor
    // Less.
    const Case cases[] = {
        {"bool if true", Type::Bool, Mode::If, 0, 1, true},
        {"bool if false", Type::Bool, Mode::If, 0, 0, false},
        {"bool ifNot false", Type::Bool, Mode::IfNot, 0, 0, true},
        {"float greater above", Type::Float, Mode::Greater, 0.5f, 0.6f, true},
        {"float greater equal", Type::Float, Mode::Greater, 0.5f, 0.5f, false},
        {"float less below", Type::Float, Mode::Less, 0.5f, 0.4f, true},
        {"int greater", Type::Int, Mode::Greater, 2, 3, true},
        {"int less equal", Type::Int, Mode::Less, 2, 2, false},
        {"int equals", Type::Int, Mode::Equals, 2, 2, true},
        {"int equals other", Type::Int, Mode::Equals, 2, 1, false},
        {"int notEqual", Type::Int, Mode::NotEqual, 2, 1, true},
    };
    for (const Case& k : cases) {
        ThreeStates m;
        const int p = m.controller->AddParameter("P", k.type);
        m.controller->AddTransition(0, m.a, m.b).conditions = {
            AnimatorController::MakeCondition(p, k.mode, k.threshold)};
        Character ch = MakeCharacter(m.controller);
        if (k.type == Type::Bool) ch.animator->SetBool("P", k.value != 0);
        if (k.type == Type::Float) ch.animator->SetFloat("P", k.value);
        if (k.type == Type::Int) ch.animator->SetInteger("P", static_cast<int>(k.value));
        // A single update is enough, because a transition added without a duration reaches its
        // destination in the update that fires it.
        ch.animator->Advance(0.02f);
        EXPECT_EQ(InState(ch.animator, "B"), k.fires) << k.label;
        Object::Destroy(ch.object);
        RunFrames(1);
    }
}

// Exit times below 1 recur on each loop; a condition that turns true after the exit time waits
// for the next loop. An exit time of 1 or more is reached once.
TEST_F(StateMachineTest, ExitTimesGateTheTransition) {
    struct Case {
        const char* label;
        float exitTime;
        bool withCondition;
        float conditionAt; // seconds after start when the bool turns true
        float firesAt;     // seconds, or -1 for never within 4 s
    };
    // In the third case the bool turns true at 0.9, after 0.75 has passed, so the transition waits
    // for 0.75 of the second loop, at 1.75. In the last case 1.5 has passed by 2.0 and does not
    // come round again, so nothing fires.
    const Case cases[] = {
        {"exit time alone", 0.5f, false, 0, 0.5f},
        {"condition already true", 0.75f, true, 0, 0.75f},
        {"condition late waits a loop", 0.75f, true, 0.9f, 1.75f},
        {"exit time past one loop", 1.5f, false, 0, 1.5f},
        {"exit time past one, condition late", 1.5f, true, 2.0f, -1},
    };
    for (const Case& k : cases) {
        ThreeStates m;
        const int go = m.controller->AddParameter("Go", Type::Bool);
        auto& t = m.controller->AddTransition(0, m.a, m.b);
        t.hasExitTime = true;
        // Exit times are in normalized time; they can be compared with seconds here because A
        // lasts 1 s at normal speed.
        t.exitTime = k.exitTime;
        if (k.withCondition) t.conditions = {AnimatorController::MakeCondition(go, Mode::If)};
        Character ch = MakeCharacter(m.controller);
        float firedAt = -1;
        for (int step = 1; step <= 400 && firedAt < 0; ++step) {
            // The small slack keeps float rounding in step * 0.01 from delaying the bool by a
            // step. It is set before Advance so that the same update already sees it. Cases
            // without a condition set it too, with no effect on their transition.
            if (step * 0.01f > k.conditionAt - 1e-4f) ch.animator->SetBool("Go", true);
            ch.animator->Advance(0.01f);
            if (InState(ch.animator, "B")) firedAt = step * 0.01f;
        }
        if (k.firesAt < 0)
            EXPECT_LT(firedAt, 0) << k.label;
        else
            EXPECT_NEAR(firedAt, k.firesAt, 0.011f) << k.label;
        Object::Destroy(ch.object);
        RunFrames(1);
    }
}

TEST_F(StateMachineTest, NormalizedTimeCountsLoopsAndGrowsOnAHeldOneShot) {
    ThreeStates m;
    // Works on a copy, so the keys are not added to the clip the controller was built with, while
    // its 2 s length and one-shot setting are kept.
    auto clip = std::make_shared<AnimationClip>(*m.controller->layers()[0].states[m.c].motion.clip);
    clip->AddKey(HumanBodyBones::Spine, 0, Quaternion::identity());
    clip->AddKey(HumanBodyBones::Spine, 1, Quaternion::Euler(30, 0, 0));
    m.controller->EditState(0, m.c).motion = AnimatorController::ClipMotion(clip);
    Character ch = MakeCharacter(m.controller, true);

    RunSeconds(2.5);
    // The whole part counts finished loops and the fraction is the place in the current one: 2.5 s
    // of a 1 s clip.
    EXPECT_NEAR(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-3f);

    // The explicit time 0 starts C at its beginning.
    ch.animator->Play("C", 0, 0);
    RunSeconds(5); // 2.5 passes of a 2 s one-shot
    const AnimatorStateInfo info = ch.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 2.5f, 1e-3f);
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 2);
    // Time went on to 2.5, so a clip that wrapped would stand halfway, well short of 30 degrees.
    const Quaternion held = ch.skeleton->bone(HumanBodyBones::Spine)->localRotation();
    EXPECT_LT(Quaternion::Angle(held, Quaternion::Euler(30, 0, 0)), 0.01f) << "holds its last pose";
}

TEST_F(StateMachineTest, IsNameAndIsTagMatchSubMachinePaths) {
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base");
    c->AddState(0, "WalkTree.TreeW", AnimatorController::ClipMotion(Clip(1)), "MoveTree");
    Character ch = MakeCharacter(c);
    const AnimatorStateInfo info = ch.animator->GetCurrentAnimatorStateInfo(0);
    struct Case {
        const char* name;
        bool matches;
    };
    // A state answers to its bare name, to its machine path and to that path with the layer in
    // front. The machine alone, another path and an empty name must not match.
    const Case names[] = {{"WalkTree.TreeW", true}, {"Base.WalkTree.TreeW", true}, {"TreeW", true},
                          {"WalkTree", false},      {"SprintTree.TreeS", false},   {"", false}};
    for (const Case& k : names)
        EXPECT_EQ(info.IsName(k.name), k.matches) << k.name;
    EXPECT_TRUE(info.IsTag("MoveTree"));
    EXPECT_FALSE(info.IsTag("Jump"));
    EXPECT_FALSE(ch.animator->GetCurrentAnimatorStateInfo(3).IsName("WalkTree.TreeW")) << "no such layer";
}

TEST_F(StateMachineTest, DuringATransitionTheSourceIsCurrentAndTheDestinationNext) {
    ThreeStates m;
    const int go = m.controller->AddParameter("Go", Type::Trigger);
    m.controller->AddTransition(0, m.a, m.b, 0.5f).conditions = {
        AnimatorController::MakeCondition(go, Mode::If)};
    Character ch = MakeCharacter(m.controller);
    ch.animator->SetTrigger("Go");
    // 0.2 s falls inside the 0.5 s blend; the 0.4 s more below go past its end.
    RunSeconds(0.2);
    EXPECT_TRUE(ch.animator->IsInTransition(0));
    EXPECT_TRUE(InState(ch.animator, "A"));
    EXPECT_TRUE(ch.animator->GetNextAnimatorStateInfo(0).IsName("B"));
    RunSeconds(0.4);
    EXPECT_FALSE(ch.animator->IsInTransition(0));
    EXPECT_TRUE(InState(ch.animator, "B"));
    // Outside a transition there is no next state, which the info shows by its valid flag.
    EXPECT_FALSE(ch.animator->GetNextAnimatorStateInfo(0).valid);
}

TEST_F(StateMachineTest, PlayJumpsAtOnceAndKeepsTheTimeOfTheStateAlreadyPlaying) {
    ThreeStates m;
    const int go = m.controller->AddParameter("Go", Type::Trigger);
    m.controller->AddTransition(0, m.a, m.b, 1.0f).conditions = {
        AnimatorController::MakeCondition(go, Mode::If)};
    Character ch = MakeCharacter(m.controller);

    ch.animator->Play("C");
    EXPECT_TRUE(InState(ch.animator, "C")) << "no wait for the next update";
    // Played every frame, as enemies do with their run state, it keeps running.
    for (int i = 0; i < 25; ++i) {
        ch.animator->Play("C");
        RunFrames(1);
    }
    // 25 frames make 0.5 s, a quarter of the 2 s clip. Had each Play restarted the state, no more
    // than one frame's 0.01 would show.
    EXPECT_NEAR(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-3f);
    // Giving a time jumps there even when the state is already playing.
    ch.animator->Play("C", 0, 0.1f);
    EXPECT_FLOAT_EQ(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);

    ch.animator->Play("A");
    ch.animator->SetTrigger("Go");
    RunFrames(5);
    // Must hold for the next check to mean anything: the 5 frames cover 0.1 s of a 1 s blend.
    ASSERT_TRUE(ch.animator->IsInTransition(0));
    // With -1 as the layer, C is still found on layer 0.
    ch.animator->Play("C", -1, 0);
    EXPECT_FALSE(ch.animator->IsInTransition(0)) << "a jump ends the transition";
    // An unknown name leaves the running state alone.
    ch.animator->Play("Nowhere");
    EXPECT_TRUE(InState(ch.animator, "C"));
}

TEST_F(StateMachineTest, SwappingTheAssetRestartsAtItsDefaultStateWithItsDefaults) {
    ThreeStates first;
    first.controller->AddParameter("Speed", Type::Float, 0.25f);
    ThreeStates second;
    second.controller->AddParameter("Speed", Type::Float, 2);
    second.controller->AddParameter("Climbing", Type::Bool, 1);
    second.controller->SetDefaultState(0, second.b);
    Character ch = MakeCharacter(first.controller);
    // This value and the jump to C are what must not carry over to the other controller.
    ch.animator->SetFloat("Speed", 9);
    ch.animator->Play("C");
    RunFrames(10);

    ch.animator->SetRuntimeAnimatorController(second.controller);
    // Checked without running a frame, so the swap itself has to reset the state, its time and the
    // parameters.
    EXPECT_TRUE(InState(ch.animator, "B"));
    EXPECT_EQ(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_FLOAT_EQ(ch.animator->GetFloat("Speed"), 2);
    EXPECT_TRUE(ch.animator->GetBool("Climbing"));

    ch.animator->SetRuntimeAnimatorController(first.controller);
    EXPECT_TRUE(InState(ch.animator, "A"));
    // Swapping back starts from the defaults again: 0.25, not the 9 set earlier on this same
    // controller.
    EXPECT_FLOAT_EQ(ch.animator->GetFloat("Speed"), 0.25f);
    EXPECT_FALSE(ch.animator->HasParameter("Climbing"));
}

TEST_F(StateMachineTest, SpeedScalesPlaybackAndADisabledAnimatorHolds) {
    ThreeStates m;
    const int rate = m.controller->AddParameter("Rate", Type::Float, 1);
    // The parameter multiplies the state's own speed, so both factors count together with the
    // animator's speed.
    m.controller->EditState(0, m.b).speedParameter = rate;
    m.controller->EditState(0, m.b).speed = 0.5f;
    Character ch = MakeCharacter(m.controller);
    ch.animator->SetSpeed(2);
    RunSeconds(0.2);
    // Speed 2 over 0.2 s of a 1 s clip gives 0.4; A has no speed settings of its own.
    EXPECT_NEAR(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-3f);

    ch.animator->SetSpeed(1);
    ch.animator->Play("B", 0, 0);
    ch.animator->SetFloat("Rate", 3);
    RunSeconds(0.2);
    // 0.5 from the state times 3 from Rate runs B at 1.5, so 0.2 s adds 0.3.
    EXPECT_NEAR(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-3f);

    ch.animator->SetEnabled(false);
    RunSeconds(1);
    EXPECT_NEAR(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-3f);
    ch.animator->SetEnabled(true);
    RunSeconds(0.2);
    // Adds 0.3 to where it stopped: the second spent disabled is not caught up.
    EXPECT_NEAR(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-3f);
}

TEST_F(StateMachineTest, AnyStateTransitionsComeFirstAndSkipTheirOwnTarget) {
    ThreeStates m;
    const int fall = m.controller->AddParameter("Fall", Type::Bool);
    const int go = m.controller->AddParameter("Go", Type::Bool);
    m.controller->AddTransition(0, m.a, m.b).conditions = {AnimatorController::MakeCondition(go, Mode::If)};
    // A source of -1 stands for any state. It is added after A's own transition, so reaching C
    // shows that the order of adding does not decide here.
    m.controller->AddTransition(0, -1, m.c).conditions = {AnimatorController::MakeCondition(fall, Mode::If)};
    Character ch = MakeCharacter(m.controller);
    ch.animator->SetBool("Go", true);
    ch.animator->SetBool("Fall", true);
    RunFrames(1);
    EXPECT_TRUE(InState(ch.animator, "C"));
    // Fall stays true, so the same transition could fire again each frame. Left to run, C gets to
    // about 0.2 after 0.4 s of its 2 s, which clears the 0.15 below.
    RunFrames(20);
    EXPECT_TRUE(InState(ch.animator, "C"));
    EXPECT_GT(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.15f)
        << "not restarted every frame";
}

TEST_F(StateMachineTest, PhysicsModeAnimatorsAdvanceInTheSteps) {
    ThreeStates m;
    Character ch = MakeCharacter(m.controller);
    ch.animator->SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
    // The time scale is global, so it must go back to 1 for the second half and for whatever runs
    // afterwards. The check in between is a non-fatal one, so the reset is reached even when it
    // fails.
    Time::timeScale = 0;
    RunFrames(10);
    EXPECT_EQ(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0) << "no steps while paused";
    Time::timeScale = 1;
    RunFrames(10);
    // Ten frames bring ten steps of 0.02 s, the same 0.2 as an animator updated per frame would
    // reach.
    EXPECT_NEAR(ch.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-3f);
}
