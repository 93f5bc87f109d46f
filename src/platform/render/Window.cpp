/*
 * Owns the process's one SDL window and its GL context, held in a single static record that the
 * functions here share. Open tries a multisampled context, then a plain one, and a failure to get
 * either goes through Close, which leaves no window or context behind. PumpEvents drains SDL's
 * queue through Handle and then settles the paused state, so listeners hear of a pause after the
 * events that led to it. On a software GL, SwapBuffers only marks the frame as pending and
 * ShowPendingFrame swaps it later.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <cstring>
#include <epoxy/gl.h>
#include <utility>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/render/GlGeneration.h"

namespace {
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0;
    int height = 0;
    bool focused = true;
    bool paused = false;
    bool softwareGl = false;
    // A frame handed to a software rasteriser and not shown yet.
    bool framePending = false;
    std::vector<Window::EventListener> eventListeners;
    std::vector<Window::PauseListener> pauseListeners;
    std::vector<Window::CloseListener> closeListeners;
};

WindowState& S() {
    static WindowState s;
    return s;
}

// Pixels, not window units: on a high-DPI display a 1280x720 window can have a 2560x1440 drawable.
void ReadDrawableSize() {
    SDL_GL_GetDrawableSize(S().window, &S().width, &S().height);
}

// Tells the pause listeners only about a change. PumpEvents calls it once its queue is empty, so
// focus lost and regained within one pump is no pause, and a change of runInBackground is noticed
// at the next pump.
void RefreshPaused() {
    WindowState& s = S();
    const bool paused = s.window && !s.focused && !Application::runInBackground;
    if (paused == s.paused) return;
    s.paused = paused;
    // No frames run while paused: the last one must not wait for the next.
    if (paused) Window::ShowPendingFrame();
    for (const auto& listener : s.pauseListeners)
        listener(paused);
}

void Handle(const SDL_Event& e) {
    WindowState& s = S();
    if (e.type == SDL_QUIT) Application::Quit();
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            ReadDrawableSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            s.focused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            s.focused = false;
            break;
        default:
            break;
        }
    }
    // Runs after the switch, so listeners read the new size and focus. A listener must not add or
    // clear event listeners from here: that would invalidate the loop over the vector.
    for (const auto& listener : s.eventListeners)
        listener(e);
}

// SDL picks the window's pixel format from these, so they must be set before SDL_CreateWindow;
// setting them later would not change an existing window.
void SetContextAttributes(int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// Mesa's rasterisers on the processor: multisampling multiplies every pixel's cost there.
bool SoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name &&
           (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "swrast"));
}

bool Fail(std::string& error, const char* what) {
    // SDL's message is copied first, because the SDL calls in Close could replace it.
    error = std::string(what) + ": " + SDL_GetError();
    Window::Close();
    return false;
}
} // namespace

bool Window::Open(const WindowConfig& config, std::string& error) {
    WindowState& s = S();
    if (s.window) Close();
    // The video system stays up for the rest of the process once started: one display connection
    // however often a window is opened again.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // With 4 samples configured the passes ask for 4, then 0; with 0 the first pass ends the loop
    // either way. The window is made anew for each pass, since its pixel format is fixed at
    // creation. The last pass keeps a window that got no context, which lets the checks below tell
    // the two failures apart.
    for (int samples : {config.samples, 0}) {
        SetContextAttributes(samples);
        s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    config.width, config.height, flags);
        if (s.window) s.context = SDL_GL_CreateContext(s.window);
        if (s.context && samples > 0 && SDL_GL_MakeCurrent(s.window, s.context) == 0 && SoftwareRenderer()) {
            Debug::Log("window: software OpenGL, no multisampling");
            SDL_GL_DeleteContext(s.context);
            s.context = nullptr;
        }
        if (s.context || samples == 0) break;
        if (s.window) SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (!s.window) return Fail(error, "cannot open a window");
    if (!s.context) return Fail(error, "cannot create an OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(s.window, s.context);
    s.softwareGl = SoftwareRenderer();
    GlGeneration::Advance();
    ReadDrawableSize();
    // Whatever a previous window left in the queue is not this one's.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The flush may have dropped this window's own focus event, so it starts as focused and runs
    // until a loss is reported.
    s.focused = true;
    s.paused = false;
    return true;
}

void Window::Close() {
    WindowState& s = S();
    if (s.context) {
        // Close listeners delete GL objects, which needs this context current and not yet deleted.
        // Without a context they are not called.
        SDL_GL_MakeCurrent(s.window, s.context);
        for (const auto& listener : s.closeListeners)
            listener();
        SDL_GL_DeleteContext(s.context);
        GlGeneration::Advance();
    }
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    s.width = s.height = 0;
    s.softwareGl = false;
    s.framePending = false;
    // Whoever was told of a pause is told of its end, or they would stay paused with no window
    // left to pump.
    if (s.paused) {
        s.paused = false;
        for (const auto& listener : s.pauseListeners)
            listener(false);
    }
}

bool Window::isOpen() {
    return S().window != nullptr;
}
SDL_Window* Window::handle() {
    return S().window;
}
void* Window::glContext() {
    return S().context;
}
int Window::width() {
    return S().width;
}
int Window::height() {
    return S().height;
}
bool Window::focused() {
    return S().focused;
}
bool Window::paused() {
    return S().paused;
}
bool Window::softwareGl() {
    return S().softwareGl;
}

void Window::SetVSync(int count) {
    // Any positive count gives an interval of 1: 2 does not mean every second blank.
    if (S().context) SDL_GL_SetSwapInterval(count > 0 ? 1 : 0);
}

void Window::SetFullscreen(bool fullscreen) {
    if (!S().window) return;
    SDL_SetWindowFullscreen(S().window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    ReadDrawableSize();
}

void Window::SetSize(int width, int height) {
    if (!S().window) return;
    SDL_SetWindowSize(S().window, width, height);
    ReadDrawableSize();
}

void Window::SwapBuffers() {
    WindowState& s = S();
    if (!s.window) return;
    if (!s.softwareGl) {
        SDL_GL_SwapWindow(s.window);
        return;
    }
    glFlush();
    s.framePending = true;
}

void Window::ShowPendingFrame() {
    WindowState& s = S();
    if (!s.framePending) return;
    s.framePending = false;
    if (s.window) SDL_GL_SwapWindow(s.window);
}

void Window::PumpEvents() {
    if (!S().window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e);
    RefreshPaused();
}

void Window::WaitForEvent(double timeoutSeconds) {
    if (!S().window) return;
    SDL_Event e;
    // The wait takes the event off the queue, so it is handled here before PumpEvents drains the
    // rest. The timeout is cut to whole milliseconds: 0.25 gives 250, 0.0005 gives 0.
    if (SDL_WaitEventTimeout(&e, static_cast<int>(timeoutSeconds * 1000))) Handle(e);
    PumpEvents();
}

void Window::AddEventListener(EventListener listener) {
    S().eventListeners.push_back(std::move(listener));
}

void Window::AddPauseListener(PauseListener listener) {
    S().pauseListeners.push_back(std::move(listener));
}

void Window::AddCloseListener(CloseListener listener) {
    S().closeListeners.push_back(std::move(listener));
}

void Window::ClearListeners() {
    S().eventListeners.clear();
    S().pauseListeners.clear();
}

bool Window::OpenURL(const std::string& url) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // it is case-sensitive.
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web) {
        Debug::LogWarning("not opening \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    return SDL_OpenURL(url.c_str()) == 0;
}
