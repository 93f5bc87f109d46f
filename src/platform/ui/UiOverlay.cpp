#include "platform/ui/UiOverlay.h"

#include <memory>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiMeshBuilder.h"
#include "platform/ui/UiRenderer.h"

namespace {
struct State {
    std::unique_ptr<UiRenderer> renderer;
    std::unique_ptr<UiMeshBuilder> mesh;
};
State& S() {
    static State s;
    return s;
}
} // namespace

bool UiOverlay::Init(SDL_Window* window, void* glContext, std::string& error) {
    Shutdown();
    auto renderer = std::make_unique<UiRenderer>();
    if (!renderer->Init(error)) return false;
    if (!ImmediateGui::InitWindowed(window, glContext, error)) return false;
    S().renderer = std::move(renderer);
    S().mesh = std::make_unique<UiMeshBuilder>(Font::Default());
    return true;
}

bool UiOverlay::initialized() {
    return S().renderer != nullptr;
}

void UiOverlay::Draw(int width, int height) {
    State& s = S();
    if (!s.renderer) return;
    Screen::SetSize(width, height);
    EventSystem::RefreshTints();
    s.mesh->Build();
    s.renderer->Draw(*s.mesh, width, height);
    ImmediateGui::Frame();
}

void UiOverlay::Shutdown() {
    ImmediateGui::Shutdown();
    S().mesh.reset();
    S().renderer.reset();
}
