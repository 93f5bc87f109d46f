/*
 * Times two per-frame costs of a screen interface, rebuilding its triangles and asking whether the
 * pointer is over it, at 10 and 100 bars. Both benchmarks create the engine first, then fill a
 * canvas through BuildHud. Neither passes that canvas on: the mesh builder and the event system
 * reach it through the engine's shared state.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchEngine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMeshBuilder.h"

namespace {
// The in-level screen at its busiest: on-screen controls, bars, icons and a few lines of text.
GameObject* BuildHud(int bars) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    OnScreenControls::Build(canvas);
    for (int i = 0; i < bars; ++i) {
        GameObject* bar = GameObject::Create("Bar" + std::to_string(i), canvas);
        // Offsets step by 12 for bars 10 high, so neighbours do not overlap: bar 0 sits at -20,
        // bar 9 at -128, bar 99 at -1208.
        bar->AddComponent<RectTransform>()->Place({0, 1}, {20, -20.0f - 12.0f * static_cast<float>(i)},
                                                  {300, 10});
        auto* image = bar->AddComponent<Image>();
        image->type = Image::Type::Filled;
        // Odd bars fill radially and even ones horizontally, so ten bars give five of each.
        image->fillMethod = i % 2 ? Image::FillMethod::Radial360 : Image::FillMethod::Horizontal;
        image->SetFillAmount(0.7f);
        GameObject* label = GameObject::Create("Label" + std::to_string(i), bar);
        label->AddComponent<RectTransform>()->Stretch();
        label->AddComponent<Text>()->text = "Score 12345";
    }
    return canvas;
}
} // namespace

// Turning the canvas into triangles, as every windowed frame does before drawing.
static void BM_UiMeshOfHud(benchmark::State& state) {
    BenchEngine engine;
    BuildHud(static_cast<int>(state.range(0)));
    // Without the default font's file the builder gets null, so compare the vertex counts before
    // comparing times across machines.
    Font* font = std::filesystem::exists(Font::kDefaultPath) ? Font::Default() : nullptr;
    UiMeshBuilder mesh(font);
    // One build ahead of the loop keeps first-time work out of the measurement.
    mesh.Build();
    for (auto _ : state) {
        mesh.Build();
        benchmark::DoNotOptimize(mesh.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(mesh.vertices().size());
}
BENCHMARK(BM_UiMeshOfHud)->Arg(10)->Arg(100);

// The pointer-over-UI query the orbit camera asks every frame while dragging.
static void BM_PointerOverUi(benchmark::State& state) {
    BenchEngine engine;
    BuildHud(static_cast<int>(state.range(0)));
    // The pointer is placed once, outside the loop, so only the query is timed.
    EventSystem::PointerMove(EventSystem::kMouse, {300, 300});
    for (auto _ : state)
        benchmark::DoNotOptimize(EventSystem::IsPointerOverUI());
}
BENCHMARK(BM_PointerOverUi)->Arg(10)->Arg(100);
