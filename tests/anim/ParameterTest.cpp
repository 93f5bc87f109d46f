/*
 * Checks how animator parameters take and keep values: damped floats against the exact motion of a
 * spring, calls with unknown names or the wrong type, and triggers that wait for a transition.
 * Each test adds its parameters to a ThreeStates controller, makes a character from it, and then
 * sets and reads the values through the animator by name.
 */
#include <cmath>

#include "AnimKit.h"

using namespace animkit;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

class ParameterTest : public EngineFixture {};

// The damped float must follow a critically damped spring toward a held target: x(t) = target +
// (x0 - target)(1 + wt)e^(-wt) with w = 2 / dampTime, whatever the step length.
TEST_F(ParameterTest, DampedFloatFollowsTheCriticallyDampedClosedForm) {
    struct Case {
        float dampTime, dt, start, target;
        int steps;
    };
    // The cases cover rising and falling values, short and nearly finished runs, and a coarse step
    // of 0.1 s against a damping time of 0.25 s.
    const Case cases[] = {
        {0.1f, 0.02f, 0, 1, 10}, {0.1f, 0.02f, 0, 1, 50},   {0.25f, 0.005f, 2, -1, 120},
        {0.25f, 0.1f, 2, -1, 3}, {1.0f, 0.02f, -3, 3, 100},
    };
    for (const Case& k : cases) {
        ThreeStates m;
        m.controller->AddParameter("X", Type::Float);
        Character ch = MakeCharacter(m.controller);
        // A plain set puts the value at the start with no velocity, which is what the closed form
        // assumes.
        ch.animator->SetFloat("X", k.start);
        for (int i = 0; i < k.steps; ++i)
            ch.animator->SetFloat("X", k.target, k.dampTime, k.dt);
        // For the first case w = 20 and t = 0.2, so wt = 4 and the expected value is 1 - 5e^-4,
        // about 0.908.
        const double w = 2.0 / k.dampTime, t = k.dt * k.steps;
        const double expected = k.target + (k.start - k.target) * (1 + w * t) * std::exp(-w * t);
        EXPECT_NEAR(ch.animator->GetFloat("X"), expected, 1e-4)
            << "dampTime " << k.dampTime << " dt " << k.dt;
    }
}

TEST_F(ParameterTest, DampingKeepsItsVelocityPerParameterAndAPlainSetStopsIt) {
    ThreeStates m;
    m.controller->AddParameter("X", Type::Float);
    m.controller->AddParameter("Y", Type::Float);
    Character ch = MakeCharacter(m.controller);
    // The two are stepped in turn toward opposite targets, so they stay mirror images only if
    // neither uses the other's velocity.
    for (int i = 0; i < 5; ++i) {
        ch.animator->SetFloat("X", 1, 0.2f, 0.02f);
        ch.animator->SetFloat("Y", -1, 0.2f, 0.02f);
    }
    const float x = ch.animator->GetFloat("X");
    EXPECT_GT(x, 0);
    EXPECT_NEAR(ch.animator->GetFloat("Y"), -x, 1e-6);
    // Moving on toward the same target, the kept velocity carries it further than a fresh start.
    ch.animator->SetFloat("X", 1, 0.2f, 0.02f);
    const float carried = ch.animator->GetFloat("X") - x;
    // Setting the value it already has changes nothing but the velocity, so the next damped step
    // starts from rest and must cover less than the carried one.
    ch.animator->SetFloat("X", x);
    ch.animator->SetFloat("X", 1, 0.2f, 0.02f);
    EXPECT_LT(ch.animator->GetFloat("X") - x, carried);
    // No damping time sets the value at once.
    ch.animator->SetFloat("X", 5, 0, 0.02f);
    EXPECT_FLOAT_EQ(ch.animator->GetFloat("X"), 5);
}

TEST_F(ParameterTest, UnknownNamesAndWrongTypesAreIgnored) {
    ThreeStates m;
    m.controller->AddParameter("F", Type::Float, 0.5f);
    m.controller->AddParameter("I", Type::Int, 3);
    m.controller->AddParameter("B", Type::Bool, 1);
    Character ch = MakeCharacter(m.controller);
    ch.animator->SetFloat("Missing", 1);
    // Each of these calls names a parameter of another type, so the defaults given above must
    // survive.
    ch.animator->SetInteger("F", 7);
    ch.animator->SetBool("I", false);
    EXPECT_FLOAT_EQ(ch.animator->GetFloat("F"), 0.5f);
    EXPECT_EQ(ch.animator->GetInteger("I"), 3);
    EXPECT_TRUE(ch.animator->GetBool("B"));
    EXPECT_EQ(ch.animator->GetFloat("Missing"), 0);
    EXPECT_FALSE(ch.animator->HasParameter("Missing"));
}

TEST_F(ParameterTest, TriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
    ThreeStates m;
    const int fire = m.controller->AddParameter("Fire", Type::Trigger);
    const int ready = m.controller->AddParameter("Ready", Type::Bool);
    auto& t = m.controller->AddTransition(0, m.a, m.b);
    // Both must hold, so the trigger alone cannot fire the transition.
    t.conditions = {AnimatorController::MakeCondition(fire, Mode::If),
                    AnimatorController::MakeCondition(ready, Mode::If)};
    Character ch = MakeCharacter(m.controller);

    ch.animator->SetTrigger("Fire");
    RunFrames(10);
    EXPECT_TRUE(ch.animator->GetBool("Fire")) << "no transition took it yet";
    EXPECT_TRUE(ch.animator->GetCurrentAnimatorStateInfo(0).IsName("A"));

    ch.animator->SetBool("Ready", true);
    RunFrames(1);
    EXPECT_TRUE(ch.animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_FALSE(ch.animator->GetBool("Fire")) << "the transition consumed it";

    ch.animator->Play("A");
    ch.animator->SetTrigger("Fire");
    // Ready is still true from before, so only the reset keeps the machine in A.
    ch.animator->ResetTrigger("Fire");
    RunFrames(5);
    EXPECT_TRUE(ch.animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
}
