#pragma once
#include <string>

struct SDL_Window;
union SDL_Event;

// The Dear ImGui frame in which every live behaviour's OnGUI runs, followed by the developer
// overlay. Windowed it reads SDL events and draws with OpenGL; headless (tests) it reads the
// event system's mouse and draws nothing.
class ImmediateGui {
public:
    // False with the reason in `error` when the backends do not start.
    static bool InitWindowed(SDL_Window* window, void* glContext, std::string& error);
    static void InitHeadless();
    static bool initialized();
    static void HandleEvent(const SDL_Event& event);
    // One pass over the active scene.
    static void Frame();
    // True while GUI calls are allowed (inside Frame).
    static bool inPass();
    // The index that keeps identical labels apart within a pass.
    static int NextControlId();
    static void Shutdown();
};
