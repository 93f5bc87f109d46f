#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class Transform;

// The rope as the player sees it: a thin cylinder stretched from the hero's hand to a point it is
// fixed at, in the world or on a moving object. Lives on its own object, shown only while in use.
class RopeLine : public Behaviour {
public:
    Ref<Transform> hand;
    float thickness = 0.04f;

    // Fixed to an object (the anchor rope), or to a point in the world (the swing).
    void Show(const Ref<Transform>& to);
    void ShowTo(const Vector3& point);
    void Hide();
    bool shown() const;
    Vector3 end() const;

    void LateUpdate() override;

private:
    Ref<Transform> to_;
    Vector3 point_;
};
