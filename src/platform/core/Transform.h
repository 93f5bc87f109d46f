#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

enum class Space { World, Self };

// Position, rotation and scale, local to the parent; world values are composed on demand.
class Transform : public Component {
public:
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::up());
    void LookAt(const Transform& target, const Vector3& up = Vector3::up()) { LookAt(target.position(), up); }

    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Every change stamps the transform from one process-wide counter, so the physics world can
    // tell what moved since it last looked without recomputing world poses. The counter only grows.
    uint64_t changeStamp() const { return changeStamp_; }
    // The latest stamp of this transform and its parents up to (not including) `stop`.
    uint64_t hierarchyChangeStamp(const Transform* stop = nullptr) const;
    static uint64_t changeClock() { return changeClock_; }
    // A watched transform, and every parent of it, also writes its stamps to one more process-wide
    // counter: the physics world watches the transforms its resting static colliders hang from and
    // looks through them only after that counter moved. Watches are counted; they follow a
    // transform to its new parents.
    void Watch() { AddWatchers(1); }
    void Unwatch() { AddWatchers(-1); }
    static uint64_t watchedChangeClock() { return watchedChangeClock_; }

private:
    friend class GameObject;
    void Touch() {
        changeStamp_ = ++changeClock_;
        if (watchers_ > 0) watchedChangeClock_ = changeStamp_;
    }
    // Adds to the watch count of this transform and its parents.
    void AddWatchers(int n);

    static inline uint64_t changeClock_ = 0;
    static inline uint64_t watchedChangeClock_ = 0;
    uint64_t changeStamp_ = 0;
    // Watches on this transform and below it.
    int watchers_ = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};
