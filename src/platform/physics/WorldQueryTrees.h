#pragma once
#include "platform/physics/QueryTree.h"

class BodySlots;
class Collider;
class Rigidbody;
class StandaloneColliders;

// The two query trees of a world: the colliders that stay put, and everything that moves (colliders
// of bodies, triggers riding on them, static colliders that were once moved). Each is built when
// first queried after its set changed; the moving one is refitted in place while its set holds.
class WorldQueryTrees {
public:
    // A collider came, went or was rebuilt: both trees are built anew before their next query.
    void CollidersChanged() { staticDirty_ = movingSetDirty_ = true; }
    // A body's compound changed: only the moving tree's set.
    void MovingSetChanged() { movingSetDirty_ = true; }

    const QueryTree& Static(const StandaloneColliders& standalone);
    const QueryTree& Moving(const BodySlots& bodies, const StandaloneColliders& standalone);
    // A body or a collider got a new pose in Bullet: its boxes in the moving tree follow.
    void BodyMoved(const Rigidbody& b);
    void ColliderMoved(const Collider& c);
    // True while the moving set waits for a rebuild (which fits every box anyway).
    bool movingSetStale() const { return movingSetDirty_; }

    static bool InStaticTree(const Collider& c);

private:
    QueryTree static_;
    QueryTree moving_;
    bool staticDirty_ = true;
    bool movingSetDirty_ = true;
};
