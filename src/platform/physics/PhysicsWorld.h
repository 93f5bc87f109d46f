#pragma once
#include <memory>
#include <vector>

#include "platform/core/SceneService.h"
#include "platform/physics/BodySlots.h"
#include "platform/physics/StandaloneColliders.h"
#include "platform/physics/WorldQueryTrees.h"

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
    int bodyCount() const { return bodies_.live(); }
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
    const QueryTree& staticTree() { return trees_.Static(standalone_); }
    const QueryTree& movingTree() { return trees_.Moving(bodies_, standalone_); }
    // A body or a collider got a new pose in Bullet: its boxes in the moving tree follow.
    void BodyMoved(const Rigidbody& b) { trees_.BodyMoved(b); }
    void ColliderMoved(const Collider& c) { trees_.ColliderMoved(c); }
    // The collider a Bullet object and child index stand for (null when unknown).
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
    // A body's slot; valid while the body is in this world, until the next sync.
    BodySlot& SlotOf(const Rigidbody& b);
    const std::vector<BodySlot>& bodySlots() const { return bodies_.all(); }

private:
    void BuildCollider(Collider& c);
    void UnbuildCollider(Collider& c);
    Rigidbody* FindBody(const Collider& c) const;
    void RebuildCompound(Rigidbody& b);
    // The colliders riding on the body, in creation order.
    std::vector<Collider*> RidersOf(const Rigidbody& b) const;
    void RebuildChangedColliders(BodySlot& s);
    // Rebuilds the colliders gathered in rebuildScratch_.
    void RebuildGathered();
    void SyncBody(BodySlot& s);
    void SyncChildren(Rigidbody& b);
    void RefreshSlot(Rigidbody& b);
    // Rescaled: the collider needs a new shape.
    enum class StandaloneSync { Unchanged, Moved, Rescaled };
    StandaloneSync SyncStandalone(Collider& c);
    void WakeStatic(Collider& c);
    void SyncStandalones();
    void WriteBack();
    void RefreshJoint(Joint& j);
    // Relinks joints whose connected body changed, or that wait for a body.
    void RefreshMovedJoints();
    void ReanchorJoints(const Rigidbody& b, const Vector3& offset);
    void AdoptOrphans();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<LayerFilter> filter_;
    std::unique_ptr<DragDynamicsWorld> world_;
    std::unique_ptr<ContactTracker> contacts_;
    BodySlots bodies_;
    // Every collider in the world, in no particular order (each knows its index).
    std::vector<Collider*> colliders_;
    // Colliders with their own Bullet object: static, trigger and mesh colliders.
    StandaloneColliders standalone_;
    std::vector<Joint*> joints_;
    std::vector<Collider*> rebuildScratch_;
    std::vector<Collider*> wokenScratch_;
    WorldQueryTrees trees_;
};
