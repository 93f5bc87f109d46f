#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BenchEngine.h"
#include "BuildSettings.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

// Counts heap allocations so the benchmark can report those made per frame (none expected).
namespace {
std::atomic<long> allocations{0};
}
[[gnu::noinline]] void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
        child.clip = AnimationClip::Load(std::string(WEBCITY_ASSET_DIR "/anim/clips/") + clips[i] + ".json");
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
        a->SetFloat("Speed", static_cast<float>(i % 20) / 19.0f);
    }
    FrameLoop::RunFrame();
    if (Time::deltaTime() <= 0) state.SkipWithError("the frame time is zero, nothing would advance");
    const long before = allocations;
    for (auto _ : state)
        Animator::UpdateAll(AnimatorUpdateMode::Normal);
    state.counters["allocs/frame"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Update200Humanoids)->Unit(benchmark::kMicrosecond);
