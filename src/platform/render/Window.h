#pragma once
#include <functional>
#include <string>

struct SDL_Window;
union SDL_Event;

struct WindowConfig {
    std::string title = "webcity";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Tests draw into a window nobody sees.
    bool hidden = false;
    // Multisample anti-aliasing: samples per pixel, 0 off. A display that cannot give them gets a
    // window without.
    int samples = 4;
};

// The game's one window: SDL with an OpenGL 3.3 core context. Other modules hear its events
// through listeners; the window itself only keeps size and focus and turns a close into a quit.
class Window {
public:
    using EventListener = std::function<void(const SDL_Event&)>;
    using PauseListener = std::function<void(bool paused)>;
    using CloseListener = std::function<void()>;

    // False with a readable reason in `error` when SDL or the GL context cannot start.
    static bool Open(const WindowConfig& config, std::string& error);
    static void Close();
    static bool isOpen();
    static SDL_Window* handle();
    static void* glContext();
    // Drawable size in pixels.
    static int width();
    static int height();
    static bool focused();
    // Unfocused and not allowed to run in the background: no frames run and the sound is muted.
    static bool paused();
    // The context draws on the processor (Mesa's llvmpipe, softpipe or swrast): every pixel and
    // vertex costs processor time, so the renderer takes its cheaper paths.
    static bool softwareGl();

    // 0 off, 1 every vertical blank; a driver that refuses keeps its default.
    static void SetVSync(int count);
    static void SetFullscreen(bool fullscreen);
    // The windowed size in screen pixels (kept for when fullscreen ends).
    static void SetSize(int width, int height);
    // Shows the frame drawn. A software GL shows a frame only once it has filled every pixel of it,
    // which the game's thread would sit waiting for: there the frame is handed to the rasteriser
    // and shown by ShowPendingFrame at the start of the next render phase (or when the window
    // pauses), so its pixels are filled while the game updates the next one.
    static void SwapBuffers();
    static void ShowPendingFrame();

    // Reads pending events, keeps size and focus, turns a close into Application::Quit, and hands
    // every event to the listeners in the order they were added.
    static void PumpEvents();
    // Sleeps until an event arrives or the timeout passes (a paused window).
    static void WaitForEvent(double timeoutSeconds);

    static void AddEventListener(EventListener listener);
    // Told when the paused state changes (the audio mutes here).
    static void AddPauseListener(PauseListener listener);
    // Told as the window closes, while its GL context is still current: the last moment its GL
    // objects can be deleted. Kept for the whole process (ClearListeners leaves them).
    static void AddCloseListener(CloseListener listener);
    // Wiring is installed once per run by the engine setup, which clears it first.
    static void ClearListeners();
    // Hands a web address to the system's browser. Only http and https addresses are opened, so a
    // stored or scripted address cannot start anything else; false when refused or it failed.
    static bool OpenURL(const std::string& url);
};
