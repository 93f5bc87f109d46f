/*
 * Checks when animation events reach their handlers: on loops, on held one-shots, during
 * transitions and when a handler changes state. The Animator and the log share one object, and
 * each test compares logged calls with the event times that playback passed. Some tests run
 * frames, while others call Advance directly to cross several events in one exact step.
 */
#include "AnimKit.h"

using namespace animkit;

class EventTest : public EngineFixture {
protected:
    // State "Loop" (1 s, looping) with events at 0 and 0.75; state "Once" (1 s one-shot) with
    // an event at 0.5.
    void SetUp() override {
        EngineFixture::SetUp();
        auto loop = Clip(1);
        // Added out of time order on purpose of neither test nor clip length: 0.75 comes before 0.
        loop->AddEvent(0.75f, "Late", 2);
        loop->AddEvent(0.0f, "Start");
        auto once = Clip(1, false);
        once->AddEvent(0.5f, "Half");
        controller->AddLayer("Base");
        controller->AddState(0, "Loop", AnimatorController::ClipMotion(loop));
        controller->AddState(0, "Once", AnimatorController::ClipMotion(once));
        ch = MakeCharacter(controller);
        log = ch.object->AddComponent<EventLog>();
        for (const char* h : {"Late", "Start", "Half"})
            log->Listen(h);
    }
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    Character ch;
    EventLog* log = nullptr;
};

TEST_F(EventTest, EachCrossingFiresOnceAlsoOnLoops) {
    // Loop is the first state added and plays without a Play call. Its event at 0 fires on
    // starting, and 2.75 is not reached.
    RunSeconds(2.5);
    EXPECT_EQ(log->Count("Start:0"), 3); // 0, 1, 2
    EXPECT_EQ(log->Count("Late:2"), 2);  // 0.75, 1.75
    // A long step crosses several times and fires each crossing.
    log->calls.clear();
    // The step crosses 2.75 and 3.75 for "Late", 3 and 4 for "Start".
    ch.animator->Advance(2.0f); // 2.5 -> 4.5
    EXPECT_EQ(log->Count("Late:2"), 2);
    EXPECT_EQ(log->Count("Start:0"), 2);
}

TEST_F(EventTest, AHeldOneShotFiresItsEventsOnce) {
    // Jumping before the first frame means Loop never plays, hence no "Start". The 3 s run far
    // outlasts the 1 s clip, so a held end must not fire "Half" again.
    ch.animator->Play("Once", 0, 0);
    RunSeconds(3);
    EXPECT_EQ(log->Count("Half:0"), 1);
    EXPECT_EQ(log->Count("Start:0"), 0);
}

TEST_F(EventTest, ADisabledAnimatorFiresNothing) {
    ch.animator->SetEnabled(false);
    RunSeconds(2);
    EXPECT_TRUE(log->calls.empty());
    // The object is deactivated before the animator is enabled again, so there is no moment when
    // both are active.
    ch.object->SetActive(false);
    ch.animator->SetEnabled(true);
    RunSeconds(2);
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(EventTest, AHandlerThatJumpsStopsTheEventsOfTheStateItLeft) {
    // This handler calls Play while the animator is still handing out the events of the same step.
    log->RegisterHandler("Start", [this] { ch.animator->Play("Once", 0, 0); });
    ch.animator->Play("Loop", 0, 0.7f);
    ch.animator->Advance(0.4f); // crosses 0.75 ("Late") then 1.0 ("Start")
    EXPECT_EQ(log->Count("Late:2"), 1);
    EXPECT_TRUE(ch.animator->GetCurrentAnimatorStateInfo(0).IsName("Once"));
    // Once is now at 0.4, short of its event at 0.5. The 0.1 s left over after the jump was not
    // carried into it; the next 0.2 s crosses the event.
    ch.animator->Advance(0.4f);
    EXPECT_EQ(log->Count("Half:0"), 0);
    ch.animator->Advance(0.2f);
    EXPECT_EQ(log->Count("Half:0"), 1);
}

TEST_F(EventTest, BothStatesOfATransitionFireTheirEvents) {
    auto go = controller->AddParameter("Go", AnimatorControllerParameterType::Trigger);
    controller->AddTransition(0, 0, 1, 0.8f).conditions = {
        AnimatorController::MakeCondition(go, AnimatorConditionMode::If)};
    // Assigned again because the parameter and transition were added after the animator first
    // received this controller. Play and SetTrigger follow, so they act on the new setup.
    ch.animator->SetRuntimeAnimatorController(controller);
    ch.animator->Play("Loop", 0, 0.5f);
    ch.animator->SetTrigger("Go");
    // A tiny step starts the transition at about 0.51, before either event is due. The 0.6 s step
    // then takes Loop past 0.75 and Once past 0.5.
    ch.animator->Advance(0.01f);
    ASSERT_TRUE(ch.animator->IsInTransition(0));
    ch.animator->Advance(0.6f);
    EXPECT_EQ(log->Count("Late:2"), 1);
    EXPECT_EQ(log->Count("Half:0"), 1);
}
