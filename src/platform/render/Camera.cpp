/*
 * Picks the rendering camera from a shared live list, which cameras join when enabled and leave
 * when disabled, and converts between world positions and screen pixels. World points pass through
 * the view and projection matrices, while the way back is computed from the field of view alone.
 * Both read the drawing surface's size at the moment of the call.
 */
#include "platform/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/LiveList.h"
#include "platform/core/Mathf.h"
#include "platform/render/Window.h"
#include <cmath>
#include <glm/ext/matrix_transform.hpp>

void Camera::OnEnable() {
    LiveList<Camera>::Get().Add(this);
}

void Camera::OnDisable() {
    LiveList<Camera>::Get().Remove(this);
}

// The live list is in the order the cameras were enabled.
Camera* Camera::current() {
    Camera* best = nullptr;
    // Because of `>=`, a later camera of equal depth wins: depths 0, 1, 1 give the third.
    for (Camera* c : LiveList<Camera>::Get().items())
        if (c->enabled() && (!best || c->depth >= best->depth)) best = c;
    return best;
}

Camera* Camera::main() {
    for (Camera* c : LiveList<Camera>::Get().items())
        if (c->enabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

int Camera::pixelWidth() {
    return Window::isOpen() ? Window::width() : 1280;
}

int Camera::pixelHeight() {
    return Window::isOpen() ? Window::height() : 720;
}

glm::mat4 Camera::viewMatrix() const {
    const Quaternion q = transform()->rotation();
    const Vector3 p = transform()->position();
    // Built from position and rotation only, so no scale enters the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(p.x, p.y, p.z)) *
                            glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    const glm::vec4 view = viewMatrix() * glm::vec4(world.x, world.y, world.z, 1.0f);
    const glm::vec4 clip = projectionMatrix(w / h) * view;
    // A point level with the camera has w near 0; the zero factor puts it at the screen's centre
    // instead of dividing by zero.
    const float invW = std::abs(clip.w) > 1e-6f ? 1.0f / clip.w : 0.0f;
    return {(clip.x * invW * 0.5f + 0.5f) * w, (clip.y * invW * 0.5f + 0.5f) * h, view.z};
}

Vector3 Camera::ScreenPointToDirection(const Vector3& screen) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    const float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // At 1280x720 and 60 degrees, the right edge gives 1 * 0.577 * 1.778, about 1.03, at depth 1.
    const float x = (screen.x / w * 2.0f - 1.0f) * tanHalf * (w / h);
    const float y = (screen.y / h * 2.0f - 1.0f) * tanHalf;
    return Vector3::Normalize(transform()->TransformDirection({x, y, 1.0f}));
}

void Camera::Inspect(Inspector& inspector) {
    inspector.Field("fieldOfView", fieldOfView);
    inspector.Field("depth", depth);
}
