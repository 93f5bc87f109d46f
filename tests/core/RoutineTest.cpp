/*
 * Checks how coroutines started on a behaviour wait, nest and stop. Host supplies small routines
 * that append to its marks, and the tests start them, run frames or seconds through the fixture
 * and read the marks back. A routine runs at once up to its first wait, so some marks exist before
 * any frame has run. The order of marks therefore shows both when a routine resumed and whether it
 * did.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routines.h"
#include "platform/core/Time.h"

namespace {
struct Host : Behaviour {
    std::vector<std::string> marks;

    // The mark is taken by value, so it is kept in the coroutine's frame. A reference to the
    // caller's temporary would dangle once the routine has suspended.
    Coroutine Waits(float seconds, std::string mark) {
        co_await WaitForSeconds(seconds);
        marks.push_back(mark);
    }
    Coroutine WaitsRealtime(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        marks.push_back("real");
    }
    Coroutine Child() {
        marks.push_back("child start");
        co_await WaitForSeconds(0.1f);
        marks.push_back("child end");
    }
    Coroutine Parent() {
        marks.push_back("parent start");
        co_await Child();
        marks.push_back("parent end");
    }
    Coroutine Immediate() {
        marks.push_back("immediate");
        // There is nothing to await here; the co_return is what makes the function a coroutine.
        co_return;
    }
    Coroutine AwaitsImmediate() {
        co_await Immediate();
        marks.push_back("after immediate");
    }
    Coroutine Frames() {
        // This loop has no end of its own: the routine lasts until it is stopped or its object
        // goes.
        for (;;) {
            marks.push_back("frame " + std::to_string(Time::frameCount()));
            co_await NextFrame();
        }
    }
    Coroutine Until(bool* flag) {
        // The lambda copies the pointer, not the bool, so a later change by the test is seen. The
        // bool must outlive the wait.
        co_await WaitUntil([flag] { return *flag; });
        marks.push_back("until");
    }
    Coroutine EndOfFrames(int* count) {
        for (;;) {
            co_await EndOfFrame();
            ++*count;
        }
    }
};
} // namespace

class RoutineTest : public EngineFixture {
protected:
    Host* host = nullptr;
    // The base fixture is set up first, because creating the host already needs the engine state.
    void SetUp() override {
        EngineFixture::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    bool Marked(const std::string& m) const {
        return std::find(host->marks.begin(), host->marks.end(), m) != host->marks.end();
    }
};

TEST_F(RoutineTest, GameTimeWaitFreezesWhilePausedRealtimeWaitDoesNot) {
    host->StartCoroutine(host->Waits(0.5f, "game"));
    host->StartCoroutine(host->WaitsRealtime(0.5f));
    Time::timeScale = 0;
    // One second passes in real time but none in game time, so only the realtime wait of 0.5 s can
    // end.
    RunSeconds(1.0);
    EXPECT_FALSE(Marked("game"));
    EXPECT_TRUE(Marked("real"));
    Time::timeScale = 1;
    // Game time starts counting here: 0.4 s is still short of 0.5, and the next 0.2 s takes it
    // past.
    RunSeconds(0.4);
    EXPECT_FALSE(Marked("game"));
    RunSeconds(0.2);
    EXPECT_TRUE(Marked("game"));
}

TEST_F(RoutineTest, StopsWhenObjectDeactivatedButNotWhenBehaviourDisabled) {
    RoutineId id = host->StartCoroutine(host->Waits(0.2f, "done"));
    // Disabling the behaviour leaves its routine running, so the 0.2 s wait ends within these 0.3
    // s.
    host->SetEnabled(false);
    RunSeconds(0.3);
    EXPECT_TRUE(Marked("done"));

    id = host->StartCoroutine(host->Waits(0.2f, "never"));
    host->SetEnabled(true);
    host->gameObject()->SetActive(false);
    // Deactivating stops the routine immediately, with no frame in between. Activating the object
    // again does not revive it, which the 0.5 s run below confirms.
    EXPECT_FALSE(Routines::IsRunning(id));
    host->gameObject()->SetActive(true);
    RunSeconds(0.5);
    EXPECT_FALSE(Marked("never"));
}

TEST_F(RoutineTest, StopsWhenObjectDestroyedAndCannotStartOnInactiveObject) {
    RoutineId id = host->StartCoroutine(host->Frames());
    RunFrames(2);
    Object::Destroy(host->gameObject());
    // Destroy takes effect by the end of a frame, so one is run before asking. The host pointer
    // must not be used after this.
    RunFrames(1);
    EXPECT_FALSE(Routines::IsRunning(id));

    auto* other = GameObject::Create("other")->AddComponent<Host>();
    other->gameObject()->SetActive(false);
    // A refused start returns an id that tests as false.
    EXPECT_FALSE(other->StartCoroutine(other->Frames()));
}

TEST_F(RoutineTest, WaitsOnNestedRoutine) {
    host->StartCoroutine(host->Parent());
    // Parent and child both run up to the child's first wait inside StartCoroutine, before any
    // frame.
    EXPECT_EQ(host->marks, (std::vector<std::string>{"parent start", "child start"}));
    RunSeconds(0.2);
    EXPECT_EQ(host->marks,
              (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));

    host->marks.clear();
    host->StartCoroutine(host->AwaitsImmediate());
    EXPECT_EQ(host->marks, (std::vector<std::string>{"immediate", "after immediate"}))
        << "a nested routine that never waits does not hold its parent";
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    RunFrames(1);
    host->StartCoroutine(host->Frames());
    RunFrames(3);
    // The first mark is written by StartCoroutine itself, still in frame 1; the three frames that
    // follow add one each.
    EXPECT_EQ(host->marks, (std::vector<std::string>{"frame 1", "frame 2", "frame 3", "frame 4"}));
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrame) {
    bool flag = false;
    int ends = 0;
    host->StartCoroutine(host->Until(&flag));
    host->StartCoroutine(host->EndOfFrames(&ends));
    RunFrames(3);
    EXPECT_FALSE(Marked("until"));
    // The routine was started between frames, so it first resumes at the end of the next one:
    // three frames give three counts.
    EXPECT_EQ(ends, 3);
    flag = true;
    RunFrames(1);
    EXPECT_TRUE(Marked("until"));
    EXPECT_EQ(ends, 4);
}

TEST_F(RoutineTest, StopCoroutineEndsOnlyThatRoutine) {
    RoutineId a = host->StartCoroutine(host->Waits(0.1f, "a"));
    host->StartCoroutine(host->Waits(0.1f, "b"));
    // Both routines come from the same function on the same host, so only the id tells them apart.
    host->StopCoroutine(a);
    RunSeconds(0.2);
    EXPECT_FALSE(Marked("a"));
    EXPECT_TRUE(Marked("b"));
}
