#pragma once
#include <array>
#include <cstdint>

#include "EngineFixture.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/render/FrameCapture.h"

class Camera;
class GameObject;

// A test with a real window on a private X server: the windowed engine setup, a 320x240 window
// and helpers to read the rendered frame back. Skips when no X server can start.
class WindowFixture : public EngineFixture {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override;
    void TearDown() override;

    // Runs one frame and returns what it drew.
    const FrameCapture& RenderAndCapture();
    // The pixel where a world point appears through the rendering camera.
    std::array<uint8_t, 4> PixelAt(const FrameCapture& frame, const Camera& camera,
                                   const Vector3& world) const;

    static GameObject* AddCamera(const char* name, const Vector3& position, const Vector3& lookAt);
    static GameObject* AddBox(const char* name, const Vector3& position, const Color& color);
};

// Channel tests with some slack: the renderer lights and fogs every colour.
bool Reddish(const std::array<uint8_t, 4>& p);
bool Greenish(const std::array<uint8_t, 4>& p);
bool Bluish(const std::array<uint8_t, 4>& p);
int Brightness(const std::array<uint8_t, 4>& p);
