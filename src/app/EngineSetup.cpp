#include "app/EngineSetup.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/DeviceInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiOverlay.h"

void EngineSetup::Install(Mode mode) {
    Application::SetHeadless(mode == Mode::Headless);
    FrameHooks& hooks = FrameLoop::hooks();
    hooks = {};
    Window::ClearListeners();
    Renderer::ClearOverlayDrawers();
    // Each subsystem adds its phases below.
    hooks.sampleInput = [] { Input::SampleFrame(); };
    hooks.sampleInput = [sample = hooks.sampleInput] {
        sample(), DeviceInput::Update(), EventSystem::ProcessInput();
    };
    hooks.endFrame = PlayerPrefs::FlushIfDue;
    [[maybe_unused]] static const bool prefsSavedBeforeLoads =
        (SceneManager::AddBeforeLoadHook(PlayerPrefs::Save), true);
    hooks.animatePhysicsMode = [] { Animator::UpdateAll(AnimatorUpdateMode::AnimatePhysics); };
    hooks.animateNormalMode = [] {
        Animator::UpdateAll(AnimatorUpdateMode::Normal);
        Animation::UpdateAll();
    };
    if (mode == Mode::Windowed) hooks.render = Renderer::RenderFrame;
    if (mode == Mode::Windowed) Window::AddPauseListener(AudioSystem::SetPaused);
    PhysicsDebugDraw::SetSink(mode == Mode::Windowed ? PhysicsDebugDraw::LineSink(DebugLines::AddRgb)
                                                     : PhysicsDebugDraw::LineSink());
    if (mode == Mode::Windowed) UiOverlay::InstallWindowed();
    hooks.stepPhysics = PhysicsWorld::StepActive;
    hooks.sendContacts = PhysicsWorld::SendContactsActive;
}
