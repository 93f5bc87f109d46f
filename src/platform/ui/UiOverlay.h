#pragma once
#include <string>

struct SDL_Window;

// What the UI draws over the rendered world each frame: the canvases, then the immediate-mode
// pass (OnGUI handlers and the developer overlay).
class UiOverlay {
public:
    // Needs the window's current GL context. False with the reason in `error`.
    static bool Init(SDL_Window* window, void* glContext, std::string& error);
    static bool initialized();
    // Draws into the current framebuffer of `width` x `height` pixels.
    static void Draw(int width, int height);
    static void Shutdown();
};
