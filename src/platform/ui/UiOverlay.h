#pragma once
#include <string>

struct SDL_Window;

// What the UI draws over the rendered world each frame: the canvases, then the immediate-mode
// pass (OnGUI handlers and the developer overlay).
class UiOverlay {
public:
    // Needs the window's current GL context. False with the reason in `error`.
    static bool Init(SDL_Window* window, void* glContext, std::string& error);
    // For the open game window: draws after the world, hears the window's events, takes the mouse
    // on a click in the world, and gives the developer overlay its counts and ctrl+click picking. Logs when
    // it fails.
    static void InstallWindowed();
    static bool initialized();
    // Draws into the current framebuffer of `width` x `height` pixels.
    static void Draw(int width, int height);
    static void Shutdown();
};
