/*
 * Builds the two query trees on demand and hands them out by reference. Changes only set a dirty
 * flag or mark a slot; the next call to Static or Moving does the work. InStaticTree decides which
 * tree a standalone collider belongs to, while colliders of bodies go straight to the moving one.
 */
#include "platform/physics/WorldQueryTrees.h"

#include "platform/physics/BodySlots.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/StandaloneColliders.h"

namespace {
void AddTo(QueryTree& tree, Collider& c) {
    tree.Add(c, *c.bulletShape(), c.builtLayer(), c.isTrigger());
}
} // namespace

bool WorldQueryTrees::InStaticTree(const Collider& c) {
    return c.object_ && !c.body_ && !c.moves_;
}

const QueryTree& WorldQueryTrees::Static(const StandaloneColliders& standalone) {
    if (staticDirty_) {
        static_.Clear();
        // The awake list can be skipped: its colliders have a body or have moved, and InStaticTree
        // turns both away.
        for (Collider* c : standalone.resting())
            if (InStaticTree(*c)) AddTo(static_, *c);
        static_.Build();
        staticDirty_ = false;
    }
    return static_;
}

const QueryTree& WorldQueryTrees::Moving(const BodySlots& bodies, const StandaloneColliders& standalone) {
    // The same colliders, moved: only the boxes above those that moved are refitted.
    if (!movingSetDirty_ && !moving_.Refresh()) movingSetDirty_ = true;
    if (movingSetDirty_) {
        moving_.Clear();
        for (const BodySlot& s : bodies)
            if (s.rigidbody)
                for (Collider* c : s.rigidbody->colliders_)
                    AddTo(moving_, *c);
        standalone.ForEach([&](Collider& c) {
            if (!InStaticTree(c)) AddTo(moving_, c);
        });
        moving_.Build();
        // Slots are known only after Build. ColliderMoved uses them until the set next changes.
        for (int slot = 0; slot < moving_.slotCount(); ++slot)
            moving_.ColliderAt(slot)->movingSlot_ = slot;
        movingSetDirty_ = false;
    }
    return moving_;
}

void WorldQueryTrees::BodyMoved(const Rigidbody& b) {
    for (const Collider* c : b.colliders_)
        ColliderMoved(*c);
}

void WorldQueryTrees::ColliderMoved(const Collider& c) {
    // While the set waits for a rebuild, the slots are stale and the rebuild fits every box anyway.
    if (!movingSetDirty_ && c.movingSlot_ >= 0) moving_.Move(c.movingSlot_);
}
