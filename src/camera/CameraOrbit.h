#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Transform;

// Keeps the camera on a sphere around the target: dragging the pointer turns the view, moving without
// dragging swings it back behind the target, the scroll axis zooms. No obstacle test.
class CameraOrbit : public Behaviour {
public:
    Ref<Transform> target;
    float targetHeight = 1.7f;
    float distance = 10;
    float maxDistance = 20;
    float minDistance = 0.6f;
    float xSpeed = 200;
    float ySpeed = 200;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomRate = 40;
    float rotationDampening = 3;
    float zoomDampening = 5;

private:
    float xDeg = 0;
    float yDeg = 0;
    float currentDistance = 0;
    float desiredDistance = 0;
    float correctedDistance = 0;

public:
    void Awake() override;
    void LateUpdate() override;
    void Inspect(Inspector& in) override;

    static float ClampAngle(float angle, float min, float max);

private:
    friend class CameraOrbitProbe;
    void Orbit(float dt);
};
