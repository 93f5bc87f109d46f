// Counts heap allocations made by the frame loop once a scene has settled. Its own program,
// because it replaces the global allocator.
#include <gtest/gtest.h>

#include "CountingAllocator.h"
#include "EngineFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace {

struct Busy : Behaviour {
    int ticks = 0;
    void FixedUpdate() override { ++ticks; }
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
    Coroutine Loop() {
        for (;;) {
            co_await WaitForSeconds(0.05f);
            co_await NextFrame();
            co_await EndOfFrame();
        }
    }
};
} // namespace

class SteadyStateAllocationTest : public EngineFixture {};

TEST_F(SteadyStateAllocationTest, FrameLoopAllocatesNothingOnceSettled) {
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("b" + std::to_string(i));
        auto* b = go->AddComponent<Busy>();
        if (i % 10 == 0) b->StartCoroutine(b->Loop());
    }
    RunFrames(10);
    long before = counting_allocator::allocations.load();
    ASSERT_GT(before, 0) << "the counting allocator is in use";
    RunFrames(100);
    EXPECT_EQ(counting_allocator::allocations.load() - before, 0);
}
