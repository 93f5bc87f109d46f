#pragma once
#include <array>
#include <cstdint>

#include "UiFixture.h"
#include "platform/render/FrameCapture.h"

union SDL_Event;

// The game window (hidden, 1280x720) with the windowed engine setup, on the test program's private
// X server. Skips the test with the reason when the server or the window cannot start.
class DisplayFixture : public UiFixture {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    void SetUp() override;
    void TearDown() override;
    // Queues an event as the window system would deliver it.
    static void Push(SDL_Event e);
    // Delivers queued events and runs one frame.
    static void Frame();
    const FrameCapture& FrameAndCapture();
    // x from the left, y from the bottom (the UI's screen coordinates).
    static std::array<uint8_t, 4> Pixel(const FrameCapture& f, int x, int y) {
        return f.Pixel(x, f.height - 1 - y);
    }
};
