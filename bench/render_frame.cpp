// Cost of a rendered frame on whatever GL the display offers (under Xvfb: Mesa's software
// rasteriser). Run it with a display, e.g. xvfb-run -s "-screen 0 1280x720x24" build/release/render_frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "BenchEngine.h"
#include "app/EngineSetup.h"
#include "content/demo/DemoScene.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {
bool OpenWindow(benchmark::State& state) {
    std::string error;
    WindowConfig config;
    if (!Window::Open(config, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return false;
    }
    EngineSetup::Install(EngineSetup::Mode::Windowed);
    return true;
}

// The scene goes before the engine's statics are reset, once the window is closed.
void CloseWindow() {
    Renderer::Shutdown();
    Window::Close();
    SceneManager::Reset();
}

void RunFrames(benchmark::State& state) {
    for (auto _ : state) {
        FrameLoop::RunFrame();
        glFinish();
    }
    state.counters["instances"] = Renderer::stats().instances;
    state.counters["drawCalls"] = Renderer::stats().drawCalls;
}

// The demo scene at 1280x720.
void BM_DemoFrame(benchmark::State& state) {
    BenchEngine engine;
    if (!OpenWindow(state)) return;
    DemoScene::Register();
    SceneManager::LoadNow(DemoScene::kName);
    RunFrames(state);
    CloseWindow();
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond);

// A city of boxes on a grid, lit with shadows: the instanced path.
void BM_CityBoxesFrame(benchmark::State& state) {
    BenchEngine engine;
    if (!OpenWindow(state)) return;
    const int side = static_cast<int>(state.range(0));
    for (int i = 0; i < side * side; ++i) {
        GameObject* g = GameObject::Create("Building");
        const float height = 4.0f + static_cast<float>((i * 7) % 13);
        g->transform()->SetPosition(
            {static_cast<float>(i % side) * 12.0f, height * 0.5f, static_cast<float>(i / side) * 12.0f});
        g->transform()->SetLocalScale({8, height, 8});
        g->AddComponent<MeshRenderer>(
            Mesh::Box(), Material(Color::gray(), TexturePattern::Windows, Color::blue(), {3, 4}));
    }
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({-10, 30, -10});
    cam->transform()->LookAt(Vector3{side * 6.0f, 0, side * 6.0f});
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<Light>();
    RunFrames(state);
    state.counters["boxes"] = side * side;
    CloseWindow();
}
BENCHMARK(BM_CityBoxesFrame)->Arg(20)->Arg(70)->Unit(benchmark::kMillisecond);
} // namespace
