/*
 * Keeps the app-wide requests in static fields and registers their reset with StaticState. The
 * headless flag and the URL handler are left alone by that reset.
 */
#include "platform/core/Application.h"

#include "platform/core/StaticState.h"

namespace {
const bool registered = StaticState::Register([] { Application::Reset(); });
}

void Application::Quit() {
    quitRequested_ = true;
}

void Application::OpenURL(const std::string& url) {
    opened_.push_back(url);
    if (urlHandler_) urlHandler_(url);
}

void Application::SetURLHandler(std::function<void(const std::string&)> handler) {
    urlHandler_ = std::move(handler);
}

void Application::Reset() {
    targetFrameRate = -1;
    runInBackground = false;
    quitRequested_ = false;
    opened_.clear();
}
