#pragma once
#include <memory>
#include <vector>

#include "platform/core/SceneService.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btSequentialImpulseConstraintSolver;
class btCollisionObject;
class Collider;
class ContactTracker;
class DragDynamicsWorld;
class GameObject;
class Joint;
class LayerFilter;
class Rigidbody;
class btDiscreteDynamicsWorld;

// The Bullet world of one scene: its bodies, colliders and joints, stepped once per fixed step.
class PhysicsWorld : public SceneService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The active scene's world.
    static PhysicsWorld& Active();
    // Frame hooks: one fixed step of the active world, then its contact messages.
    static void StepActive();
    static void SendContactsActive();

    // Sync moved transforms in, run one step of `dt` seconds, write dynamic bodies out.
    void Step(float dt);
    void SendContacts();
    void SyncTransforms();

    btDiscreteDynamicsWorld& dynamicsWorld();
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // Component side.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void RebuildCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void RebuildBody(Rigidbody& b);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void GravityChanged();
    void LayerMatrixChanged();
    // The collider a Bullet object and child index stand for (null when unknown).
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);

private:
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<LayerFilter> filter_;
    std::unique_ptr<DragDynamicsWorld> world_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    bool bodiesSorted_ = true;
};
