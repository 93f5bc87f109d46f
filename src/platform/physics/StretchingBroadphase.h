#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

// Bullet's tree broadphase, with the box of a body moved by its transform (a walker) stretched ahead
// of its motion by half its size: it leaves that box, and looks for new pairs in the tree, every few
// steps instead of every other step. Such a body pairs only with moving bodies and triggers, so
// the larger box brings few pairs. Dynamic bodies keep tight boxes unless they ask for a stretch
// (Rigidbody::SetBroadphaseStretch): in a pile every stretch would be one more pair for the narrow
// phase.
class StretchingBroadphase : public btDbvtBroadphase {
public:
    static constexpr float kKinematicPrediction = 0.5f;

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
};
