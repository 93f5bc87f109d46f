/*
 * Composes world poses by walking up the parents, and turns world-space setters back into local
 * values. Nothing is cached, so each world read costs a walk to the root. Changes made here end in
 * Touch, which stamps only this transform; hierarchyChangeStamp finds a parent's move by taking
 * the latest stamp along the chain. SetParent keeps the child lists, watch counts and active state
 * in step with the new link.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    // Stored relative to the parent: under an unrotated parent at x 10 with scale 2, world x 14
    // becomes local x 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for the local rotation, so the parent's inverse must stand on the
    // left.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    localRotation_ = localRotation_.normalized();
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies scales axis by axis and ignores rotation, so it is an approximation when a rotated
// child hangs under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 local = Quaternion::Inverse(rotation()) * (world - position());
    Vector3 s = lossyScale();
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN.
    return {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    return rotation() * Vector3::Scale(lossyScale(), local);
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left. Normalizing stops rounding error from building up over many small turns.
        localRotation_ = (localRotation_ * q).normalized();
        Touch();
    } else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * q).normalized();
        Touch();
    } else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the pivot: 180 degrees about up around x 1 takes x 3 to x -1, as the
    // offset 2 becomes -2.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refusing itself and its own descendants keeps the hierarchy a tree; a cycle would make every
    // walk up the parents endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // The world pose has to be read while the old parent is still linked.
    Vector3 p = position();
    Quaternion r = rotation();
    // The watches below this transform move to its new parents.
    if (parent_ && watchers_ > 0) parent_->AddWatchers(-watchers_);
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (parent_ && watchers_ > 0) parent_->AddWatchers(watchers_);
    // Needed even when the local values stay, because the new parent changes the world pose.
    Touch();
    // Only position and rotation are restored; the local scale is kept, so the world scale may
    // change.
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
    }
    gameObject()->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

void Transform::AddWatchers(int n) {
    for (Transform* t = this; t; t = t->parent_)
        t->watchers_ += n;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// For "arm/hand" the first pass looks for "arm" among the direct children, the second for "hand"
// among its children. An empty path returns this transform. The first match wins among equal
// names, with no return to try a later sibling.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// Stamps come from one growing counter, so the largest on the chain is the most recent change. If
// `stop` isn't on the chain, the walk goes on to the root.
uint64_t Transform::hierarchyChangeStamp(const Transform* stop) const {
    uint64_t latest = 0;
    for (const Transform* t = this; t && t != stop; t = t->parent_)
        if (t->changeStamp_ > latest) latest = t->changeStamp_;
    return latest;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}
