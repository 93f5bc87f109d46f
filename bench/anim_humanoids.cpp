/*
 * Times Animator::UpdateAll alone for 200 humanoids and counts heap allocations per call.
 * Locomotion builds one controller that all of them share, and each animator gets its own Speed,
 * so the crowd covers the whole blend range. A full frame must run before the loop, which only
 * proceeds normally if the frame time is above zero.
 */
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"

#include "BenchEngine.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/AssetPath.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {
// One-layer machine whose default state is a blend tree over idle, walk and run.
std::shared_ptr<const AnimatorController> Locomotion() {
    auto c = std::make_shared<AnimatorController>();
    const int speed = c->AddParameter("Speed", AnimatorControllerParameterType::Float);
    c->AddLayer("Base");
    AnimatorController::Motion tree;
    tree.kind = AnimatorController::MotionKind::Blend1D;
    tree.parameterX = speed;
    const char* clips[] = {"idle", "walk", "run"};
    for (int i = 0; i < 3; ++i) {
        AnimatorController::BlendChild child;
        child.clip = AnimationClip::Load(AssetPath::Resolve(std::string("anim/clips/") + clips[i] + ".json"));
        // Thresholds come out as 0 for idle, 0.5 for walk and 1 for run, matching the 0 to 1 range
        // of Speed set below.
        child.threshold = 0.5f * static_cast<float>(i);
        tree.children.push_back(child);
    }
    c->AddState(0, "Move", std::move(tree));
    return c;
}
} // namespace

// A frame of the animation phase for 200 humanoids: blend tree, pose onto 17 bones, root motion.
static void BM_Update200Humanoids(benchmark::State& state) {
    BenchEngine engine;
    auto controller = Locomotion();
    for (int i = 0; i < 200; ++i) {
        GameObject* g = GameObject::Create("Walker");
        HumanoidSkeleton::Build(g);
        auto* a = g->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(controller);
        a->applyRootMotion = true;
        // Twenty speeds from 0 to 1, ten walkers on each: i = 5 gives about 0.26, a mix of idle
        // and walk.
        a->SetFloat("Speed", static_cast<float>(i % 20) / 19.0f);
    }
    FrameLoop::RunFrame();
    if (Time::deltaTime() <= 0) state.SkipWithError("the frame time is zero, nothing would advance");
    // Read after the setup, so building the walkers is not counted.
    const long before = counting_allocator::allocations;
    for (auto _ : state)
        Animator::UpdateAll(AnimatorUpdateMode::Normal);
    state.counters["allocs/frame"] = static_cast<double>(counting_allocator::allocations - before) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_Update200Humanoids)->Unit(benchmark::kMicrosecond);
