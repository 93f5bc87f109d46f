#include "platform/ui/UiOverlay.h"

#include <SDL2/SDL.h>

#include <memory>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/input/DeviceInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/DevOverlay.h"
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
    // The context the GL objects were made in.
    SDL_GLContext context = nullptr;
};
State& S() {
    static State s;
    return s;
}
const bool registered = StaticState::Register([] { UiOverlay::Shutdown(); });

// The UI's GL objects go with the window's context, deleted while it is still current: after it,
// the deletes would run with no context at all.
void ShutDownWithTheWindow() {
    static const bool added = [] {
        Window::AddCloseListener([] { UiOverlay::Shutdown(); });
        return true;
    }();
    (void)added;
}

// The object whose collider is under a screen point, seen through the rendering camera.
GameObject* PickThroughCamera(const Vector2& screen) {
    const Camera* camera = Camera::current();
    if (!camera) return nullptr;
    const Vector3 direction = camera->ScreenPointToDirection({screen.x, screen.y, 0});
    RaycastHit hit;
    if (!Physics::Raycast(camera->transform()->position(), direction, hit, 1000.0f, ~0)) return nullptr;
    return hit.collider ? hit.collider->gameObject() : nullptr;
}
} // namespace

bool UiOverlay::Init(SDL_Window* window, void* glContext, std::string& error) {
    Shutdown();
    auto renderer = std::make_unique<UiRenderer>();
    if (!renderer->Init(error)) return false;
    if (!ImmediateGui::InitWindowed(window, glContext, error)) return false;
    S().renderer = std::move(renderer);
    S().mesh = std::make_unique<UiMeshBuilder>(Font::Default());
    S().context = glContext;
    ShutDownWithTheWindow();
    return true;
}

void UiOverlay::InstallWindowed() {
    std::string error;
    if (!Init(Window::handle(), Window::glContext(), error)) {
        Debug::LogError("UI: " + error);
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(Window::handle(), &w, &h);
    DeviceInput::SetWindowSize(w, h, Window::width(), Window::height());
    DeviceInput::SetAutoCapture(true);
    Window::AddEventListener(DeviceInput::HandleEvent);
    Window::AddEventListener(ImmediateGui::HandleEvent);
    Renderer::AddOverlayDrawer(Draw);
    DevOverlay::AddCounter("draw calls", [] { return Renderer::stats().drawCalls; });
    DevOverlay::AddCounter("rigid bodies", [] { return PhysicsWorld::Active().bodyCount(); });
    DevOverlay::AddCounter("colliders",
                           [] { return static_cast<int>(PhysicsWorld::Active().colliders().size()); });
    DevOverlay::SetPicker(PickThroughCamera);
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
    State& s = S();
    // A window closed without shutting the UI down took our objects with its context; deleting
    // their names now would hit another context's objects, so the deletes go nowhere instead.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    const bool stale = s.context && current != s.context;
    if (stale && current) SDL_GL_MakeCurrent(window, nullptr);
    ImmediateGui::Shutdown();
    s.mesh.reset();
    s.renderer.reset();
    s.context = nullptr;
    if (stale && current) SDL_GL_MakeCurrent(window, current);
}
