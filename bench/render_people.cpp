// What drawing people and the whole gameplay scene costs, on whatever GL the display offers
// (under Xvfb: Mesa's software rasteriser). Run with a display, e.g.
// xvfb-run -s "-screen 0 1280x720x24" build/release/bench/render_people.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "app/EngineSetup.h"
#include "content/ContentScenes.h"
#include "content/HumanoidRig.h"
#include "content/level1/Level1Streets.h"
#include "missions/UIManager.h"
#include "platform/core/ConstructionScope.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Every thread of the process: beside ours, mostly a software GL's rasteriser threads.
double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool OpenWindow(benchmark::State& state) {
    std::string error;
    if (!Window::Open(WindowConfig{}, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return false;
    }
    EngineSetup::Install(EngineSetup::Mode::Windowed);
    return true;
}

// The last frame's triangles, by what they belong to and by pass.
void CountTriangles(benchmark::State& state) {
    const Renderer::Stats& st = Renderer::stats();
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["body_triangles"] = static_cast<double>(st.bodyTriangles);
    state.counters["shadow_triangles"] = static_cast<double>(st.shadowTriangles);
    state.counters["shadow_body_triangles"] = static_cast<double>(st.shadowBodyTriangles);
    state.counters["impostors"] = st.impostors;
    state.counters["last_redrawn"] = st.impostorRefreshes;
}

// With WEBCITY_BENCH_SCREENSHOT set, a frame more, kept as a PNG there: what the figures were for.
void SaveScreenshot() {
    const char* path = std::getenv("WEBCITY_BENCH_SCREENSHOT");
    if (!path) return;
    Renderer::CaptureNextFrame();
    FrameLoop::RunFrame();
    std::string error;
    if (!PngWriter::Write(path, Renderer::lastCapture(), error)) std::fprintf(stderr, "%s\n", error.c_str());
}

void CloseWindow() {
    Renderer::Shutdown();
    Window::Close();
    SceneManager::Reset();
}

// 200 people in a crowd in front of the camera, walking at their own paces, every fourth turning on
// the spot, so their poses change every frame: what drawing them costs the game's thread. Each
// iteration is a whole frame (animation included) whose render phase is timed: "render_cpu_ms" is
// that phase on this thread, where a software GL also shades every vertex, with whatever the renderer
// redraws of the crowd that frame; "gather_and_upload_ms" is the renderer's own share (gathering,
// skinning matrices, the pictures' bodies skinned on the processor, upload). The same frames with
// the crowd switched off cost "empty_render_cpu_ms" (clearing, showing the frame); "people_cpu_ms"
// is the difference, what the people cost. Pictures are redrawn every other frame, so frames differ:
// "slowest_render_cpu_ms" is the dearest one's render phase; "drawCalls" is a frame's on average.
void BM_TwoHundredSkinnedPeople(benchmark::State& state) {
    BenchEngine engine;
    if (!OpenWindow(state)) return;
    std::vector<Transform*> turning;
    std::vector<GameObject*> people;
    {
        ConstructionScope scope;
        for (int i = 0; i < 200; ++i) {
            HumanoidRigSettings s;
            s.name = "Person";
            s.position = {static_cast<float>(i % 20) * 1.2f - 12, 0, 6 + static_cast<float>(i / 20) * 1.5f};
            s.yaw = static_cast<float>(i * 37 % 360);
            s.proportions = HumanoidRig::Scaled(0.9f + static_cast<float>(i % 3) * 0.08f);
            s.controller = Level1Streets::PedestrianController();
            HumanoidRig::DressAsPasserBy(s, static_cast<uint32_t>(i));
            HumanoidRigParts rig = HumanoidRig::Build(s);
            rig.body->SetIsKinematic(true);
            rig.animator->SetFloat("Forward", 0.3f + 0.7f * static_cast<float>(i % 7) / 6.0f);
            if (i % 4 == 0) turning.push_back(rig.root->transform());
            people.push_back(rig.root);
        }
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 6, -6});
        cam->transform()->LookAt(Vector3{0, 0, 12});
        cam->AddComponent<Camera>();
        GameObject::Create("Sun")->AddComponent<Light>();
    }
    for (int i = 0; i < 10; ++i)
        FrameLoop::RunFrame();
    double cpu = 0, slowest = 0, prepare = 0, refreshes = 0, refreshTriangles = 0, drawCalls = 0;
    FrameLoop::hooks().render = [&] {
        const double start = ThreadCpuSeconds();
        Renderer::RenderFrame();
        glFinish();
        const double spent = ThreadCpuSeconds() - start;
        cpu += spent;
        slowest = std::max(slowest, spent);
        const Renderer::Stats& st = Renderer::stats();
        prepare += st.bodyPrepareMs;
        refreshes += st.impostorRefreshes;
        refreshTriangles += static_cast<double>(st.impostorRefreshTriangles);
        drawCalls += st.drawCalls;
    };
    // A quarter turn a second.
    const Quaternion turn = Quaternion::Euler(0, 90 * 0.02f, 0);
    int frames = 0;
    for (auto _ : state) {
        for (Transform* t : turning)
            t->SetRotation(turn * t->rotation());
        FrameLoop::RunFrame();
        ++frames;
    }
    const double withPeople = cpu * 1000.0 / frames;
    state.counters["gather_and_upload_ms"] = prepare / frames;
    state.counters["render_cpu_ms"] = withPeople;
    state.counters["slowest_render_cpu_ms"] = slowest * 1000.0;
    state.counters["redrawn_a_frame"] = refreshes / frames;
    state.counters["redrawn_triangles"] = refreshTriangles / frames;
    state.counters["bodies"] = Renderer::stats().bodies;
    state.counters["drawCalls"] = drawCalls / frames;
    CountTriangles(state);
    SaveScreenshot();
    for (GameObject* person : people)
        person->SetActive(false);
    cpu = 0;
    for (int i = 0; i < frames; ++i)
        FrameLoop::RunFrame();
    const double empty = cpu * 1000.0 / frames;
    state.counters["empty_render_cpu_ms"] = empty;
    state.counters["people_cpu_ms"] = withPeople - empty;
    CloseWindow();
}
BENCHMARK(BM_TwoHundredSkinnedPeople)->Unit(benchmark::kMillisecond)->Iterations(200);

// The gameplay scene at 1280x720 as the player sees it from the start, frame pacing off: frames per
// second of real time, everything included. On a shared machine the rate follows the load, so the
// processor time is reported too: our thread's per frame and in the render phase ("frame_cpu_ms",
// "render_cpu_ms"), the render phase's real time ("render_ms": under a software GL it starts by
// showing the frame before, waiting for whatever of its pixels are not filled yet), and the other
// threads' ("other_threads_cpu_ms": under a software GL, the pixels). Nothing waits for the GL to
// finish beyond what the game itself does, so that the pixels of one frame are filled while the game
// updates the next, as in play.
void BM_Level1Windowed(benchmark::State& state) {
    BenchEngine engine;
    if (!OpenWindow(state)) return;
    ContentScenes::RegisterAll();
    SceneManager::LoadNow("Level1");
    FrameLoop::RunFrame();
    // A schedule that never catches up with real time holds no frame back.
    if (UIManager* director = UIManager::_instance.get()) director->Rate = 1e9f;
    for (int i = 0; i < 5; ++i)
        FrameLoop::RunFrame();
    double renderWall = 0, renderCpu = 0, prepare = 0;
    std::vector<double> gathers;
    gathers.reserve(128);
    int stillShadowRedraws = 0;
    FrameLoop::hooks().render = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuSeconds();
        Renderer::RenderFrame();
        renderCpu += ThreadCpuSeconds() - c0;
        renderWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        stillShadowRedraws += Renderer::stats().stillShadowsDrawn ? 1 : 0;
        prepare += Renderer::stats().bodyPrepareMs;
        gathers.push_back(Renderer::stats().gatherMs);
    };
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    const double processStart = ProcessCpuSeconds();
    int frames = 0;
    for (auto _ : state) {
        FrameLoop::RunFrame();
        ++frames;
    }
    const double threadCpu = ThreadCpuSeconds() - cpuStart;
    state.counters["frame_cpu_ms"] = threadCpu * 1000.0 / frames;
    state.counters["other_threads_cpu_ms"] =
        (ProcessCpuSeconds() - processStart - threadCpu) * 1000.0 / frames;
    state.counters["render_ms"] = renderWall * 1000.0 / frames;
    state.counters["render_cpu_ms"] = renderCpu * 1000.0 / frames;
    // Of the render phase, the gathering of what to draw and the bodies' upload.
    state.counters["gather_and_upload_ms"] = prepare / frames;
    // The walk alone that picks what is drawn, the median frame's: the load moves the mean.
    std::nth_element(gathers.begin(), gathers.begin() + gathers.size() / 2, gathers.end());
    state.counters["gather_median_ms"] = gathers.empty() ? 0.0 : gathers[gathers.size() / 2];
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = frames / seconds;
    state.counters["bodies"] = Renderer::stats().bodies;
    state.counters["instances"] = Renderer::stats().instances;
    state.counters["occluded"] = Renderer::stats().occluded;
    state.counters["shadowInstances"] = Renderer::stats().shadowInstances;
    state.counters["drawCalls"] = Renderer::stats().drawCalls;
    // Frames that drew the still casters' shadow map again rather than keeping it.
    state.counters["still_shadow_redraws"] = stillShadowRedraws;
    CountTriangles(state);
    CloseWindow();
}
BENCHMARK(BM_Level1Windowed)->Unit(benchmark::kMillisecond)->Iterations(100);
} // namespace
