#pragma once
#include <functional>
#include <string>
#include <vector>

#include "BuildSettings.h"

// What the game asks of the app: frame rate, quitting, opening store pages.
class Application {
public:
    static inline int targetFrameRate = -1;
    static inline bool runInBackground = false;

    // Defined out of line so that every program using it links the reset of these fields.
    static void Quit();
    static bool quitRequested() { return quitRequested_; }
    // Opens through the system's URL handler once the window installs one; always recorded.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedURLs() { return opened_; }
    static void SetURLHandler(std::function<void(const std::string&)> handler);
    static std::string identifier() { return WEBCITY_PACKAGE_ID; }
    static bool isHeadless() { return headless_; }
    static void SetHeadless(bool headless) { headless_ = headless; }
    static void Reset();

private:
    static inline bool quitRequested_ = false;
    static inline bool headless_ = true;
    static inline std::vector<std::string> opened_;
    static inline std::function<void(const std::string&)> urlHandler_;
};
