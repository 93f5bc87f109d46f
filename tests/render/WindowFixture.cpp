/*
 * Gives render tests a live window and small scene builders, and turns rendered frames into pixels
 * they can check. Set-up opens the window and then installs the windowed engine, and tear-down
 * undoes this in reverse. A test adds a camera and boxes, captures a frame, and looks up world
 * points in it through that camera.
 */
#include "WindowFixture.h"

#include "XvfbServer.h"
#include "app/EngineSetup.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

void WindowFixture::SetUp() {
    EngineFixture::SetUp();
    if (!XvfbServer::Available()) GTEST_SKIP() << XvfbServer::reason();
    WindowConfig config;
    config.width = kWidth;
    config.height = kHeight;
    std::string error;
    ASSERT_TRUE(Window::Open(config, error)) << error;
    EngineSetup::Install(EngineSetup::Mode::Windowed);
}

// GoogleTest also calls this after a skipped or failed SetUp, so it can run with no window open.
// The renderer shuts down first, while its window still exists.
void WindowFixture::TearDown() {
    Renderer::Shutdown();
    Window::Close();
    EngineFixture::TearDown();
}

// The capture has to be requested before the frame runs. The result refers to the renderer's last
// capture and is not a copy, so read it before capturing again.
const FrameCapture& WindowFixture::RenderAndCapture() {
    Renderer::CaptureNextFrame();
    FrameLoop::RunFrame();
    return Renderer::lastCapture();
}

std::array<uint8_t, 4> WindowFixture::PixelAt(const FrameCapture& frame, const Camera& camera,
                                              const Vector3& world) const {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x);
    // Screen points count up from the bottom and capture rows down from the top: at height 240, a
    // screen y of 200 is row 39.
    const int y = frame.height - 1 - static_cast<int>(screen.y);
    EXPECT_TRUE(x >= 0 && x < frame.width && y >= 0 && y < frame.height) << "off screen: " << x << "," << y;
    // An off-screen point has already failed the test above; clamping keeps the read inside the
    // frame.
    return frame.Pixel(std::clamp(x, 0, frame.width - 1), std::clamp(y, 0, frame.height - 1));
}

GameObject* WindowFixture::AddCamera(const char* name, const Vector3& position, const Vector3& lookAt) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(position);
    // Turned only after it is placed, since the direction depends on where it stands.
    g->transform()->LookAt(lookAt);
    g->AddComponent<Camera>();
    return g;
}

GameObject* WindowFixture::AddBox(const char* name, const Vector3& position, const Color& color) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(position);
    g->AddComponent<MeshRenderer>(Mesh::Box(), Material(color));
    return g;
}

// The floor of 60 keeps near-black pixels out, and the factor of two asks for a clear lead: (100,
// 40, 40) passes, (100, 60, 40) does not.
bool Reddish(const std::array<uint8_t, 4>& p) {
    return p[0] > 60 && p[0] > p[1] * 2 && p[0] > p[2] * 2;
}
bool Greenish(const std::array<uint8_t, 4>& p) {
    return p[1] > 60 && p[1] > p[0] * 2 && p[1] > p[2] * 2;
}
bool Bluish(const std::array<uint8_t, 4>& p) {
    return p[2] > 60 && p[2] > p[0] * 2 && p[2] > p[1] * 2;
}
int Brightness(const std::array<uint8_t, 4>& p) {
    return p[0] + p[1] + p[2];
}
