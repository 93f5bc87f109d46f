/*
 * Adds a yaw of speed times delta time each frame, so at speed 90 a quarter turn takes one second.
 */
#include "adversaries/RotateCylinder.h"

#include "platform/core/Inspector.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void RotateCylinder::Update() {
    transform()->Rotate(Vector3(0, Time::deltaTime() * static_cast<float>(speed), 0));
}

void RotateCylinder::Inspect(Inspector& out) {
    out.Field("speed", speed);
}
