#pragma once
#include <SDL2/SDL.h>

#include <string>

#include "UiFixture.h"

// A hidden GL 3.3 window on the existing display, or on an Xvfb started for the test program.
// Skips the test with the reason when neither is possible.
class DisplayFixture : public UiFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // RGBA of one pixel of the back buffer (origin bottom-left).
    uint32_t PixelAt(int x, int y) const;

    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
};
