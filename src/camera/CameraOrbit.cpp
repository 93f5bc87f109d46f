/*
 * Turns pointer drag, movement keys and the scroll axis into a yaw, a pitch and a distance, and
 * places the camera from those three. The angles and distances persist between frames: Awake seeds
 * them from the scene pose, and Orbit adjusts them before writing position and rotation together.
 */
#include "camera/CameraOrbit.h"

#include "platform/core/Inspector.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

void CameraOrbit::Awake() {
    const Vector3 euler = transform()->eulerAngles();
    xDeg = euler.y;
    yDeg = euler.x;
    // All three distances start equal, so the first frame has no gap to glide across.
    currentDistance = desiredDistance = correctedDistance = distance;
}

void CameraOrbit::LateUpdate() {
    Orbit(Time::deltaTime());
}

// Does nothing without a target. The return for a pointer over the interface leaves the whole
// step, so zoom and following pause as well.
void CameraOrbit::Orbit(float dt) {
    if (!target) return;
    if (Input::GetMouseButton(0)) {
        // A drag that starts on a control belongs to the control.
        if (EventSystem::IsPointerOverUI()) return;
        xDeg += Input::GetAxis("Mouse X") * xSpeed * 0.02f;
        yDeg -= Input::GetAxis("Mouse Y") * ySpeed * 0.02f;
    } else if (Input::GetAxis("Vertical") != 0 || Input::GetAxis("Horizontal") != 0) {
        // Eases from the camera's present yaw by a share of the remaining angle: with dampening 3
        // and dt 0.02 that is 6%, so a 90 degree gap closes by 5.4 degrees.
        xDeg =
            Mathf::LerpAngle(transform()->eulerAngles().y, target->eulerAngles().y, rotationDampening * dt);
    }
    yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    const Quaternion rotation = Quaternion::Euler(yDeg, xDeg, 0);

    // The step grows with the distance, so zooming is finer close up. At distance 10, axis 0.1, dt
    // 0.02 and rate 40 it is 0.8, giving 9.2; the Lerp below then moves currentDistance by a tenth
    // of the gap, to 9.92.
    desiredDistance -=
        Input::GetAxis("Mouse ScrollWheel") * dt * static_cast<float>(zoomRate) * Mathf::Abs(desiredDistance);
    desiredDistance = Mathf::Clamp(desiredDistance, minDistance, maxDistance);
    correctedDistance = desiredDistance;
    currentDistance = Mathf::Lerp(currentDistance, correctedDistance, dt * zoomDampening);
    currentDistance = Mathf::Clamp(currentDistance, minDistance, maxDistance);

    // Steps back from a point targetHeight above the target along the view direction, which keeps
    // that point in the centre of the view.
    const Vector3 position =
        target->position() + Vector3(0, targetHeight, 0) - rotation * Vector3::forward() * currentDistance;
    transform()->SetPositionAndRotation(position, rotation);
}

// Removes at most one full turn before clamping: with limits -80 and 80, 370 becomes 10, while 730
// becomes 370 and ends at 80.
float CameraOrbit::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return Mathf::Clamp(angle, min, max);
}

void CameraOrbit::Inspect(Inspector& in) {
    in.FieldRef("target", target.get());
    in.Field("targetHeight", targetHeight);
    in.Field("distance", distance);
    in.Field("maxDistance", maxDistance);
    in.Field("minDistance", minDistance);
    in.Field("xSpeed", xSpeed);
    in.Field("ySpeed", ySpeed);
    in.Field("yMinLimit", yMinLimit);
    in.Field("yMaxLimit", yMaxLimit);
    in.Field("zoomRate", zoomRate);
    in.Field("rotationDampening", rotationDampening);
    in.Field("zoomDampening", zoomDampening);
    in.Field("xDeg", xDeg);
    in.Field("yDeg", yDeg);
    in.Field("currentDistance", currentDistance);
    in.Field("desiredDistance", desiredDistance);
    in.Field("correctedDistance", correctedDistance);
}
