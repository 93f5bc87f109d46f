/*
 * Fills the frame loop's hook table with the input, animation, physics, navigation and
 * preference-saving calls that both modes share, then adds drawing, audio pausing, debug lines and
 * URL opening for a windowed run only. Each call starts from an emptied table and cleared
 * listeners, so a later call can switch modes.
 */
#include "app/EngineSetup.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/SceneManager.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiOverlay.h"

void EngineSetup::Install(Mode mode) {
    const bool windowed = mode == Mode::Windowed;
    Application::SetHeadless(!windowed);
    FrameHooks& hooks = FrameLoop::hooks();
    // Drops hooks from an earlier call; without this, a headless install after a windowed one
    // would keep the old render hook.
    hooks = {};
    Window::ClearListeners();
    Renderer::ClearOverlayDrawers();

    hooks.sampleInput = [] {
        Input::SampleFrame();
        DeviceInput::Update();
        EventSystem::ProcessInput();
    };
    hooks.animatePhysicsMode = [] { Animator::UpdateAll(AnimatorUpdateMode::AnimatePhysics); };
    hooks.stepPhysics = PhysicsWorld::StepActive;
    hooks.sendContacts = PhysicsWorld::SendContactsActive;
    hooks.updateNavigation = NavMesh::UpdateActive;
    hooks.animateNormalMode = [] {
        Animator::UpdateAll(AnimatorUpdateMode::Normal);
        Animation::UpdateAll();
    };
    hooks.endFrame = PlayerPrefs::FlushIfDue;
    // A local static is initialised once per process, so repeated calls register the save only
    // once. The comma expression discards the call's result and yields true.
    [[maybe_unused]] static const bool prefsSavedBeforeLoads =
        (SceneManager::AddBeforeLoadHook(PlayerPrefs::Save), true);

    // The sink and URL handler live outside the hook table, so headless mode has to reset them
    // itself.
    if (!windowed) {
        PhysicsDebugDraw::SetSink({});
        Application::SetURLHandler({});
        return;
    }
    hooks.render = Renderer::RenderFrame;
    Window::AddPauseListener(AudioSystem::SetPaused);
    PhysicsDebugDraw::SetSink(DebugLines::AddRgb);
    Application::SetURLHandler([](const std::string& url) { Window::OpenURL(url); });
    UiOverlay::InstallWindowed();
}
