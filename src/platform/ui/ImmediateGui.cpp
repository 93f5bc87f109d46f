/*
 * Owns the one Dear ImGui context and drives its frames, either on the SDL and OpenGL backends or
 * without a window. Either Init call first tears down a running context, then creates a fresh one
 * and sets the flags in the shared State, which the other methods read through S(). Frame feeds
 * input, opens a full-screen canvas window, runs the active scene's OnGUI inside it, then adds the
 * save notice and the developer overlay and renders. Until an Init has succeeded, Frame and
 * Shutdown return at once.
 */
#include "platform/ui/ImmediateGui.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <filesystem>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/ui/DevOverlay.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/SaveNotice.h"
#include "platform/ui/Screen.h"

namespace {
struct State {
    bool initialized = false;
    bool windowed = false;
    bool inPass = false;
    int controlId = 0;
};
State& S() {
    static State s;
    return s;
}
const bool registered = StaticState::Register([] { ImmediateGui::Shutdown(); });

void CreateContext() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from reading or writing its settings file and from opening its default
    // log.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    if (std::filesystem::exists(Font::kDefaultPath)) io.Fonts->AddFontFromFileTTF(Font::kDefaultPath, 15.0f);
    ImGui::StyleColorsDark();
}

// Headless: the screen size and the event system's mouse, y turned downward.
void FeedHeadless() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Vector2 pos;
    bool down = false;
    if (EventSystem::GetPointer(EventSystem::kMouse, pos, down)) {
        // ImGui counts y from the top: with a height of 720, a pointer at y 700 becomes 20.
        io.MousePos = {pos.x, static_cast<float>(Screen::height()) - pos.y};
    } else {
        // ImGui takes this position as "no mouse", so nothing counts as hovered.
        io.MousePos = {-FLT_MAX, -FLT_MAX};
    }
    io.MouseDown[0] = down;
}

// Full screen, see-through and passive: only its controls take the pointer.
void BeginCanvasWindow() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##OnGUI", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoMove);
}
} // namespace

bool ImmediateGui::InitWindowed(SDL_Window* window, void* glContext, std::string& error) {
    Shutdown();
    CreateContext();
    // The version line has to suit the context, because desktop GL and GLES accept different
    // shader dialects.
    const char* glsl = epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es";
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init(glsl)) {
        error = "immediate-mode GUI: the SDL or OpenGL backend did not start";
        ImGui::DestroyContext();
        return false;
    }
    S().initialized = true;
    S().windowed = true;
    return true;
}

void ImmediateGui::InitHeadless() {
    Shutdown();
    CreateContext();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // No renderer backend builds the font atlas here, and NewFrame needs a built one. The call is
    // made for that effect; the pixels go unused.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    S().initialized = true;
}

bool ImmediateGui::initialized() {
    return S().initialized;
}

void ImmediateGui::HandleEvent(const SDL_Event& event) {
    if (S().windowed) ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImmediateGui::Frame() {
    State& s = S();
    if (!s.initialized) return;
    ImGuiIO& io = ImGui::GetIO();
    // ImGui needs a positive time step, so a frame that reports 0 counts as 1/60 s.
    io.DeltaTime = Time::unscaledDeltaTime() > 0 ? Time::unscaledDeltaTime() : 1.0f / 60.0f;
    if (s.windowed) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        FeedHeadless();
    }
    ImGui::NewFrame();
    s.inPass = true;
    // Numbering restarts with the pass, so controls that ask in the same order get the same
    // numbers in every frame.
    s.controlId = 0;
    BeginCanvasWindow();
    SceneManager::GetActiveScene().RunOnGUI();
    ImGui::End();
    s.inPass = false;
    SaveNotice::Draw();
    const bool overOverlay = DevOverlay::Draw();
    EventSystem::SetImmediateGuiHovered(overOverlay || ImGui::IsAnyItemHovered());
    ImGui::Render();
    if (s.windowed) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImmediateGui::inPass() {
    return S().inPass;
}

int ImmediateGui::NextControlId() {
    return S().controlId++;
}

void ImmediateGui::Shutdown() {
    State& s = S();
    if (!s.initialized) return;
    // The backends go before the context, since they keep their own data in it.
    if (s.windowed) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
    EventSystem::SetImmediateGuiHovered(false);
    // Clears windowed too, which InitHeadless relies on: it never sets that flag itself.
    s = State{};
}
