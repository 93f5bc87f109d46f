#include "content/level1/MissionShot.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void MissionShot::OnEnable() {
    elapsed_ = 0;
    transform()->SetPosition(from);
    transform()->LookAt(focus);
}

void MissionShot::Update() {
    elapsed_ += Time::deltaTime();
    const float t = duration > 0 ? Mathf::SmoothStep(0, 1, elapsed_ / duration) : 1;
    transform()->SetPosition(Vector3::Lerp(from, to, t));
    transform()->LookAt(focus);
}
