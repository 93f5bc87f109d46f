#pragma once
#include <memory>
#include <vector>

#include "platform/core/SceneService.h"
#include "platform/physics/BodySlot.h"
#include "platform/physics/QueryTree.h"

struct Vector3;

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class Collider;
class ContactTracker;
class DragDynamicsWorld;
class Joint;
class LayerFilter;
class Rigidbody;

// The Bullet world of one scene: its bodies, colliders and joints, stepped once per fixed step.
// Bodies and colliders of objects that survive a scene load move on to the next scene's world.
class PhysicsWorld : public SceneService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The active scene's world.
    static PhysicsWorld& Active();
    // Frame hooks: one fixed step of the active world, then its contact messages.
    static void StepActive();
    static void SendContactsActive();

    // Syncs moved transforms in, runs one step of `dt` seconds, writes dynamic bodies out.
    void Step(float dt);
    void SendContacts();
    // Pushes transforms changed since the last sync into the world.
    void SyncTransforms();

    btDiscreteDynamicsWorld& dynamicsWorld();
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }
    int bodyCount() const { return liveBodies_; }
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // Component side.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void RebuildCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    // Takes the body out of Bullet and puts it back (after a kinematic switch).
    void ReinsertBody(Rigidbody& b);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void RefreshJoints();
    // Only the joints a body's arrival or departure can change: its own and those hung on it.
    void RefreshJointsOf(const Rigidbody& b);
    void GravityChanged();
    void LayerMatrixChanged();
    // The query trees, brought up to date: colliders that stay put, and everything that moves.
    const QueryTree& staticTree();
    const QueryTree& movingTree();
    // A body or a collider got a new pose in Bullet: its boxes in the moving tree follow.
    void BodyMoved(const Rigidbody& b);
    void ColliderMoved(const Collider& c);
    // The collider a Bullet object and child index stand for (null when unknown).
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
    // A body's slot; valid while the body is in this world, until the next sync.
    BodySlot& SlotOf(const Rigidbody& b);
    const std::vector<BodySlot>& bodySlots() const { return bodies_; }

private:
    void BuildCollider(Collider& c);
    void UnbuildCollider(Collider& c);
    Rigidbody* FindBody(const Collider& c) const;
    void RebuildCompound(Rigidbody& b);
    // Drops the slots of bodies that left, keeping the order of the rest.
    void DropLeftBodies();
    void RebuildChangedColliders(BodySlot& s);
    // Rebuilds the colliders gathered in rebuildScratch_.
    void RebuildGathered();
    void SyncBody(BodySlot& s);
    void SyncChildren(Rigidbody& b);
    void RefreshSlot(Rigidbody& b);
    // False when the collider was rescaled and needs a new shape.
    bool SyncStandalone(Collider& c);
    bool NeedsRebuild(const Collider& c) const;
    void WriteBack();
    void SortBodies();
    void RefreshJoint(Joint& j);
    // Relinks joints whose connected body changed, or that wait for a body.
    void RefreshMovedJoints();
    void ReanchorJoints(const Rigidbody& b, const Vector3& offset);
    void AdoptOrphans();
    bool InStaticTree(const Collider& c) const;
    void CollidersChanged() { staticDirty_ = movingSetDirty_ = true; }

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<LayerFilter> filter_;
    std::unique_ptr<DragDynamicsWorld> world_;
    std::unique_ptr<ContactTracker> contacts_;
    // In sync order: parents before their children, so that a child writes its pose after them.
    std::vector<BodySlot> bodies_;
    int liveBodies_ = 0;
    bool bodiesLeft_ = false;
    std::vector<Collider*> colliders_;
    // Colliders with their own Bullet object: static, trigger and mesh colliders.
    std::vector<Collider*> standalone_;
    std::vector<Joint*> joints_;
    std::vector<Collider*> rebuildScratch_;
    bool bodiesSorted_ = true;
    QueryTree staticTree_;
    QueryTree movingTree_;
    bool staticDirty_ = true;
    // The set of moving colliders changed: the moving tree is built anew before the next query.
    bool movingSetDirty_ = true;
};
