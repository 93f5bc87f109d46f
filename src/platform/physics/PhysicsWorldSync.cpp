// The sync pass of the physics world: transforms moved by the game go into Bullet before a step,
// and the poses Bullet worked out come back to the transforms after it.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DragDynamicsWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldPoses.h"

using namespace WorldPoses;

namespace {
// How many bodies ahead a pass over the slots asks for their memory.
constexpr size_t kAhead = 8;

void Prefetch(const BodySlot& s) {
    __builtin_prefetch(s.transform);
    __builtin_prefetch(s.object);
    __builtin_prefetch(s.body);
}

// The latest change stamp of a transform and its parents, and how deep it sits, in one walk.
uint64_t StampAndDepth(const Transform* t, int& depth) {
    uint64_t latest = t->changeStamp();
    depth = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        latest = std::max(latest, p->changeStamp());
        ++depth;
    }
    return latest;
}
} // namespace

void PhysicsWorld::SyncTransforms() {
    bodies_.DropLeft();
    rebuildScratch_.clear();
    standalone_.GatherRebuilds(rebuildScratch_);
    RebuildGathered();
    // Rebuilding colliders adds or removes no body, so the slots stay where they are.
    std::vector<BodySlot>& slots = bodies_.all();
    for (size_t i = 0; i < slots.size(); ++i) {
        // What the loop reads of each body lies all over the heap: ask for it a few bodies ahead.
        if (i + kAhead < slots.size()) Prefetch(slots[i + kAhead]);
        BodySlot& s = slots[i];
        int depth = 0;
        s.seenStamp = StampAndDepth(s.transform, depth);
        if (depth != s.depth) {
            s.depth = depth;
            bodies_.DepthChanged();
        }
        RebuildChangedColliders(s);
        SyncBody(s);
    }
    bodies_.SortIfNeeded();
    RefreshMovedJoints();
    SyncStandalones();
}

// Awake colliders follow their transforms every step; the resting ones only after a watched
// transform moved, and one that moved is awake from then on. A rescaled collider gets a new shape;
// that changes the lists, so it waits for the loops' end, as do the ones that wake.
void PhysicsWorld::SyncStandalones() {
    rebuildScratch_.clear();
    for (Collider* c : standalone_.awake())
        if (SyncStandalone(*c) == StandaloneSync::Rescaled) rebuildScratch_.push_back(c);
    if (standalone_.RestingMayHaveMoved()) {
        wokenScratch_.clear();
        for (Collider* c : standalone_.resting()) {
            const StandaloneSync sync = SyncStandalone(*c);
            if (sync == StandaloneSync::Rescaled) rebuildScratch_.push_back(c);
            if (sync == StandaloneSync::Moved) wokenScratch_.push_back(c);
        }
        for (Collider* c : wokenScratch_)
            WakeStatic(*c);
    }
    standalone_.MarkRestingSynced();
    RebuildGathered();
}

// A static collider moved by the game stays awake from then on, so that the contacts of bodies
// resting on it follow it, and is queried with the moving ones.
void PhysicsWorld::WakeStatic(Collider& c) {
    standalone_.Remove(c);
    c.moves_ = true;
    standalone_.Add(c);
    c.object_->setActivationState(ACTIVE_TAG);
    trees_.CollidersChanged();
}

void PhysicsWorld::RebuildGathered() {
    if (rebuildScratch_.empty()) return;
    // Rebuilding moves colliders between the lists they were gathered from, and may gather again.
    const std::vector<Collider*> gathered = rebuildScratch_;
    for (Collider* c : gathered)
        RebuildCollider(*c);
}

// Colliders of the body whose object changed layer or parent. Those on the body's own object are
// told by the slot, without a look at each; colliders on child objects are each looked at.
void PhysicsWorld::RebuildChangedColliders(BodySlot& s) {
    const int layer = s.object->layer;
    const Transform* parent = s.transform->parent();
    if (!s.childColliders && layer == s.builtLayer && parent == s.builtParent) return;
    rebuildScratch_.clear();
    for (Collider* c : s.rigidbody->colliders_)
        if (StandaloneColliders::NeedsRebuild(*c)) rebuildScratch_.push_back(c);
    RebuildGathered();
    s.builtLayer = layer;
    s.builtParent = parent;
}

void PhysicsWorld::SyncBody(BodySlot& s) {
    Rigidbody& b = *s.rigidbody;
    btRigidBody& body = *s.body;
    const Transform* t = s.transform;
    const bool moved = s.seenStamp > s.syncedStamp;
    if (moved) {
        bool rescaled = false;
        for (Collider* c : b.colliders_)
            rescaled |= !SameScale(Abs(c->transform()->lossyScale()), c->builtScale_);
        if (rescaled) {
            for (Collider* c : std::vector<Collider*>(b.colliders_))
                RebuildCollider(*c);
        }
    }
    if (s.moveQueued) {
        const btTransform current = body.getWorldTransform();
        const Quaternion rot =
            b.hasMoveRotation_ ? b.moveRotation_ : BulletConvert::FromBt(current.getRotation());
        const Vector3 pos = b.hasMovePosition_ ? b.movePosition_ : b.position();
        const btTransform target = BodyPose(b, pos, rot);
        body.setWorldTransform(target);
        // A kinematic body sweeps there (Bullet derives its velocity); a dynamic one is placed.
        if (!b.isKinematic_) body.setInterpolationWorldTransform(target);
        s.writeKinematic = b.isKinematic_;
        b.hasMovePosition_ = b.hasMoveRotation_ = false;
        s.moveQueued = false;
        b.Wake();
        world_->updateSingleAabb(&body);
        BodyMoved(b);
    } else if (moved) {
        const btTransform pose = BodyPose(b, t->position(), t->rotation());
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        if (!b.isKinematic_) b.Wake();
        world_->updateSingleAabb(&body);
        BodyMoved(b);
    }
    if (s.childColliders) SyncChildren(b);
    if (moved || s.childColliders) s.syncedStamp = Transform::changeClock();
    s.wasActive = body.isActive();
    s.startVelocity = BulletConvert::FromBt(body.getLinearVelocity());
}

void PhysicsWorld::SyncChildren(Rigidbody& b) {
    // Colliders on child objects that moved relative to the body (animated parts).
    const Transform* t = b.transform();
    btCompoundShape& compound = *b.compound_;
    bool changed = false;
    for (Collider* c : b.colliders_) {
        const Transform* ct = c->transform();
        if (ct == t || ct->hierarchyChangeStamp(t) <= c->syncedStamp_) continue;
        if (c->childIndex_ < 0) {
            // The body's own shape moved within it: the centre of mass moves too.
            RebuildCompound(b);
            return;
        }
        compound.updateChildTransform(c->childIndex_,
                                      b.body_->getWorldTransform().inverse() * ColliderWorldPose(*c), false);
        ColliderMoved(*c);
        c->syncedStamp_ = Transform::changeClock();
        changed = true;
    }
    if (!changed) return;
    compound.recalculateLocalAabb();
    world_->updateSingleAabb(b.body_.get());
}

PhysicsWorld::StandaloneSync PhysicsWorld::SyncStandalone(Collider& c) {
    const Transform* t = c.transform();
    if (t->hierarchyChangeStamp() <= c.syncedStamp_) return StandaloneSync::Unchanged;
    if (!SameScale(Abs(t->lossyScale()), c.builtScale_)) return StandaloneSync::Rescaled;
    c.object_->setWorldTransform(ColliderWorldPose(c));
    c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
    world_->updateSingleAabb(c.object_.get());
    c.syncedStamp_ = Transform::changeClock();
    ColliderMoved(c);
    return StandaloneSync::Moved;
}

void PhysicsWorld::WriteBack() {
    // Only what Bullet moved: awake bodies (and those that fell asleep in this step), and kinematic
    // ones that swept to a MovePosition.
    for (BodySlot& s : bodies_) {
        if (!s.rigidbody) continue;
        const bool dynamic = !s.kinematic && (s.wasActive || s.body->isActive());
        if (!dynamic && !s.writeKinematic) continue;
        s.writeKinematic = false;
        const btTransform& pose = s.body->getWorldTransform();
        const Quaternion rot = BulletConvert::FromBt(pose.getRotation());
        Vector3 position = BulletConvert::FromBt(pose.getOrigin());
        // Most bodies are one collider round its centre: no offset to turn.
        if (s.comOffset.x != 0 || s.comOffset.y != 0 || s.comOffset.z != 0) position -= rot * s.comOffset;
        s.transform->SetPositionAndRotation(position, rot);
        s.syncedStamp = Transform::changeClock();
        // Bullet refreshes boxes before a step; queries until then need the moved one.
        world_->updateSingleAabb(s.body);
        if (!trees_.movingSetStale()) BodyMoved(*s.rigidbody);
    }
}
