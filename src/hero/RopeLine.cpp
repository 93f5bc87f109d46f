/*
 * Stretches the rope cylinder between the hand and an end that is either a followed transform or a
 * fixed point. Both ways of showing it place it at once, so it does not first appear in its old
 * pose.
 */
#include "hero/RopeLine.h"

#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"

void RopeLine::Show(const Ref<Transform>& to) {
    to_ = to;
    gameObject()->SetActive(true);
    LateUpdate();
}

void RopeLine::ShowTo(const Vector3& point) {
    // end() prefers to_, so a leftover one would override the new point.
    to_.reset();
    point_ = point;
    gameObject()->SetActive(true);
    LateUpdate();
}

void RopeLine::Hide() {
    to_.reset();
    gameObject()->SetActive(false);
}

bool RopeLine::shown() const {
    return gameObject()->activeSelf();
}

Vector3 RopeLine::end() const {
    return to_ ? to_->position() : point_;
}

// The cylinder is two units tall along its y axis.
void RopeLine::LateUpdate() {
    if (!hand) return;
    const Vector3 from = hand->position();
    const Vector3 span = end() - from;
    const float length = span.magnitude();
    // Too short a span has no usable direction to divide out.
    if (length < 1e-4f) return;
    Transform* t = transform();
    t->SetPosition(from + span * 0.5f);
    t->SetRotation(Quaternion::FromToRotation(Vector3::up(), span / length));
    t->SetLocalScale(Vector3(thickness, length * 0.5f, thickness));
}
