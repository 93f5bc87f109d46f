#pragma once
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

// A perspective view. Of the cameras on active objects that are enabled, the one with the highest
// depth renders; among equals the one enabled last, so a cut-scene camera switched on takes over
// and switched off gives the view back.
class Camera : public Behaviour {
public:
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    Color backgroundColor{0.53f, 0.70f, 0.90f, 1.0f};

    // The camera that renders this frame, or null.
    static Camera* current();
    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

    // The drawing surface: the window's drawable size, or 1280x720 without a window.
    static int pixelWidth();
    static int pixelHeight();

    // Pixels from the bottom-left corner; z is the distance in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The world direction through a screen point (pixels from the bottom-left corner).
    Vector3 ScreenPointToDirection(const Vector3& screen) const;

    // Renderer side. World to camera space, with the engine's left-handed axes kept.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;

    void Inspect(Inspector& inspector) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class> friend class LiveList;
    int liveSlot_ = -1;
};
