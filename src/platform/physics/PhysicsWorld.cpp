#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/DragDynamicsWorld.h"
#include "platform/physics/Joint.h"
#include "platform/physics/LayerFilter.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/StretchingBroadphase.h"

namespace {
// Unity-like friction 0.6 between two default surfaces: Bullet multiplies the two values.
constexpr float kFriction = 0.7745967f;

// Components whose objects outlived their scene's world, waiting for the next world.
struct Orphans {
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<Joint>> joints;
};

Orphans& O() {
    static Orphans o;
    return o;
}

const bool registered = StaticState::Register([] { O() = Orphans(); });

// The active scene's world, looked up once per scene rather than on every query; a world clears
// it as it goes.
struct ActiveCache {
    const Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
};
ActiveCache activeCache;

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

bool SameScale(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) <= 1e-6f * (1 + std::fabs(a.x)) &&
           std::fabs(a.y - b.y) <= 1e-6f * (1 + std::fabs(a.y)) &&
           std::fabs(a.z - b.z) <= 1e-6f * (1 + std::fabs(a.z));
}

btTransform ColliderWorldPose(const Collider& c) {
    const Transform* t = c.transform();
    return BulletConvert::Pose(t->TransformPoint(c.localCenter()), t->rotation());
}

// The body's frame in Bullet: the transform's pose moved to the centre of mass.
btTransform BodyPose(const Rigidbody& b, const Vector3& position, const Quaternion& rotation) {
    return BulletConvert::Pose(position + rotation * b.comOffset(), rotation);
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent())
        ++d;
    return d;
}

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

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<StretchingBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<LayerFilter>()),
      world_(std::make_unique<DragDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                 config_.get())),
      contacts_(std::make_unique<ContactTracker>()) {
    world_->SetBodies(&bodies_);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(BulletConvert::ToBt(Physics::gravity()));
    // Static colliders only need their box refreshed when they move.
    world_->setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &LayerFilter::ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &LayerFilter::ChildShapesCollide;
    AdoptOrphans();
}

PhysicsWorld::~PhysicsWorld() {
    if (activeCache.world == this) activeCache = {};
    // Whatever is still here belongs to objects that survive into the next scene; they leave
    // quietly and join the next world.
    contacts_.reset();
    for (Joint* j : joints_) {
        if (j->constraint_) world_->removeConstraint(j->constraint_.get());
        j->constraint_.reset();
        j->attachedSelf_ = j->attachedOther_ = nullptr;
        j->world_ = nullptr;
        O().joints.emplace_back(j);
    }
    for (Collider* c : colliders_)
        O().colliders.emplace_back(c);
    std::vector<Rigidbody*> bodies;
    for (const BodySlot& s : bodies_)
        if (s.rigidbody) bodies.push_back(s.rigidbody);
    for (Rigidbody* b : bodies)
        O().bodies.emplace_back(b);
    for (Collider* c : std::vector<Collider*>(colliders_))
        RemoveCollider(*c);
    for (Rigidbody* b : bodies)
        RemoveBody(*b);
}

void PhysicsWorld::AdoptOrphans() {
    Orphans orphans = std::move(O());
    O() = Orphans();
    for (auto& b : orphans.bodies)
        if (b && !b->world_) AddBody(*b);
    for (auto& c : orphans.colliders)
        if (c && !c->world_) AddCollider(*c);
    for (auto& j : orphans.joints)
        if (j && !j->world_) AddJoint(*j);
}

PhysicsWorld& PhysicsWorld::Active() {
    Scene& scene = SceneManager::GetActiveScene();
    if (activeCache.scene != &scene || !activeCache.world)
        activeCache = {&scene, &scene.Service<PhysicsWorld>()};
    return *activeCache.world;
}

void PhysicsWorld::StepActive() {
    Active().Step(Time::fixedDeltaTime);
}

void PhysicsWorld::SendContactsActive() {
    Active().SendContacts();
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamicsWorld() {
    return *world_;
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    // One step of exactly dt: Bullet's own fixed-step accumulator stays out of it.
    world_->stepSimulation(dt, 0, dt);
    WriteBack();
}

void PhysicsWorld::SendContacts() {
    contacts_->Update(*dispatcher_);
}

// ---- colliders ----

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    for (const Transform* t = c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->world_ == this) return rb;
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider& c) {
    c.world_ = this;
    colliders_.push_back(&c);
    BuildCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    UnbuildCollider(c);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    c.world_ = nullptr;
    const Scene* scene = c.gameObject()->scene();
    if (contacts_) contacts_->Forget(c, scene && !scene->unloading());
}

void PhysicsWorld::RebuildCollider(Collider& c) {
    UnbuildCollider(c);
    BuildCollider(c);
}

bool PhysicsWorld::InStaticTree(const Collider& c) const {
    return c.object_ && !c.body_ && !c.moves_;
}

const QueryTree& PhysicsWorld::staticTree() {
    if (staticDirty_) {
        staticTree_.Clear();
        for (Collider* c : standalone_)
            if (InStaticTree(*c)) staticTree_.Add(*c, *c->shape_, c->builtLayer_, c->isTrigger_);
        staticTree_.Build();
        staticDirty_ = false;
    }
    return staticTree_;
}

const QueryTree& PhysicsWorld::movingTree() {
    // The same colliders, moved: only the boxes above those that moved are refitted.
    if (!movingSetDirty_ && !movingTree_.Refresh()) movingSetDirty_ = true;
    if (movingSetDirty_) {
        movingTree_.Clear();
        for (const BodySlot& s : bodies_)
            if (s.rigidbody)
                for (Collider* c : s.rigidbody->colliders_)
                    movingTree_.Add(*c, *c->shape_, c->builtLayer_, c->isTrigger_);
        for (Collider* c : standalone_)
            if (!InStaticTree(*c)) movingTree_.Add(*c, *c->shape_, c->builtLayer_, c->isTrigger_);
        movingTree_.Build();
        for (int slot = 0; slot < movingTree_.slotCount(); ++slot)
            movingTree_.ColliderAt(slot)->movingSlot_ = slot;
        movingSetDirty_ = false;
    }
    return movingTree_;
}

void PhysicsWorld::BodyMoved(const Rigidbody& b) {
    for (const Collider* c : b.colliders_)
        ColliderMoved(*c);
}

void PhysicsWorld::ColliderMoved(const Collider& c) {
    // While the set waits for a rebuild, the slots are stale and the rebuild fits every box anyway.
    if (!movingSetDirty_ && c.movingSlot_ >= 0) movingTree_.Move(c.movingSlot_);
}

void PhysicsWorld::BuildCollider(Collider& c) {
    CollidersChanged();
    const Transform* t = c.transform();
    c.builtScale_ = Abs(t->lossyScale());
    c.builtLayer_ = c.gameObject()->layer;
    c.builtParent_ = t->parent();
    c.shape_ = c.CreateShape(c.builtScale_);
    c.shape_->setUserPointer(&c);
    c.body_ = FindBody(c);
    c.syncedStamp_ = Transform::changeClock();
    if (c.body_ && !c.isTrigger_ && !c.staticOnly()) {
        c.body_->colliders_.push_back(&c);
        RebuildCompound(*c.body_);
        return;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_.get());
    obj->setUserPointer(&c);
    obj->setUserIndex(LayerFilter::ColliderObject);
    obj->setFriction(kFriction);
    if (c.isTrigger_ || c.body_) {
        // Triggers and colliders riding on a body move with their transform and stay awake.
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Asleep, as Bullet keeps its own static bodies, until it first moves: a pair of it and a
        // body at rest is then left alone by the narrow phase, the island sort and the contact
        // tracker. One that moves stays awake, so that the contacts of bodies resting on it follow.
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        obj->setActivationState(c.moves_ ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
    obj->setWorldTransform(ColliderWorldPose(c));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    LayerFilter::SetLayers(*obj, LayerMask::Bit(c.builtLayer_));
    c.object_ = std::move(obj);
    world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    standalone_.push_back(&c);
}

void PhysicsWorld::UnbuildCollider(Collider& c) {
    CollidersChanged();
    if (contacts_) contacts_->Unbuilt(c);
    if (c.object_) {
        world_->removeCollisionObject(c.object_.get());
        standalone_.erase(std::remove(standalone_.begin(), standalone_.end(), &c), standalone_.end());
        c.object_.reset();
    } else if (Rigidbody* b = c.body_) {
        b->colliders_.erase(std::remove(b->colliders_.begin(), b->colliders_.end(), &c), b->colliders_.end());
        if (b->body_) RebuildCompound(*b);
    }
    c.shape_.reset();
    c.body_ = nullptr;
    c.childIndex_ = -1;
    c.movingSlot_ = -1;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == LayerFilter::ColliderObject)
        return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() != LayerFilter::BodyObject) return nullptr;
    if (!obj->getCollisionShape()->isCompound())
        return static_cast<Collider*>(obj->getCollisionShape()->getUserPointer());
    const auto* compound = static_cast<const btCompoundShape*>(obj->getCollisionShape());
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
}

// ---- bodies ----

void PhysicsWorld::AddBody(Rigidbody& b) {
    b.world_ = this;
    b.compound_ = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.compound_.get());
    info.m_friction = kFriction;
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b.body_ = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body_;
    body.setUserPointer(&b);
    body.setUserIndex(LayerFilter::BodyObject);
    LayerFilter::SetLayers(body, 0);
    const Transform* t = b.transform();
    b.comOffset_ = Vector3::zero();
    body.setWorldTransform(BodyPose(b, t->position(), t->rotation()));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    b.ApplyKinematicFlags();
    b.ApplyMassProperties();
    b.ApplyFactors();
    world_->addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    b.ApplyGravity();
    if (!b.isKinematic_) {
        body.setLinearVelocity(BulletConvert::ToBt(b.FactorVelocity(b.velocity_)));
        body.setAngularVelocity(BulletConvert::ToBt(b.FactorAngular(b.angularVelocity_)));
        body.applyCentralForce(BulletConvert::ToBt(b.pendingForce_));
        body.applyTorque(BulletConvert::ToBt(b.pendingTorque_));
    }
    b.pendingForce_ = b.pendingTorque_ = Vector3::zero();
    BodySlot slot;
    slot.rigidbody = &b;
    slot.body = &body;
    slot.transform = b.transform();
    slot.object = b.gameObject();
    slot.syncedStamp = Transform::changeClock();
    slot.depth = Depth(t);
    slot.kinematic = b.isKinematic_;
    slot.drag = b.drag_;
    slot.angularDrag = b.angularDrag_;
    // Parents go first; a body no shallower than the last one keeps the order as it is.
    if (!bodies_.empty() && bodies_.back().depth > slot.depth) bodiesSorted_ = false;
    b.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(slot);
    ++liveBodies_;
    // Colliders below that were static, or rode on a body further up, now ride on this one.
    for (Collider* c : b.gameObject()->GetComponentsInChildren<Collider>())
        if (c->world_ == this && c->body_ != &b && FindBody(*c) == &b) RebuildCollider(*c);
    RebuildCompound(b);
    RefreshJointsOf(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    b.velocity_ = b.velocity();
    b.angularVelocity_ = b.angularVelocity();
    world_->removeRigidBody(b.body_.get());
    b.world_ = nullptr;
    RefreshJointsOf(b);
    b.body_.reset();
    b.compound_.reset();
    // The slot keeps its depth, so that the order stays sorted until it goes.
    BodySlot& slot = SlotOf(b);
    slot.rigidbody = nullptr;
    slot.body = nullptr;
    b.slot_ = -1;
    bodiesLeft_ = true;
    --liveBodies_;
    // Its colliders become static or join a body further up.
    rebuildScratch_.clear();
    for (Collider* c : colliders_)
        if (c->body_ == &b) rebuildScratch_.push_back(c);
    RebuildGathered();
}

void PhysicsWorld::ReinsertBody(Rigidbody& b) {
    world_->removeRigidBody(b.body_.get());
    b.ApplyKinematicFlags();
    b.ApplyMassProperties();
    world_->addRigidBody(b.body_.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    b.ApplyGravity();
    SlotOf(b).kinematic = b.isKinematic_;
}

BodySlot& PhysicsWorld::SlotOf(const Rigidbody& b) {
    return bodies_[static_cast<size_t>(b.slot_)];
}

void PhysicsWorld::RefreshSlot(Rigidbody& b) {
    BodySlot& s = SlotOf(b);
    s.comOffset = b.comOffset_;
    const Transform* t = b.transform();
    s.childColliders = std::any_of(b.colliders_.begin(), b.colliders_.end(),
                                   [t](const Collider* c) { return c->transform() != t; });
}

void PhysicsWorld::RebuildCompound(Rigidbody& b) {
    movingSetDirty_ = true;
    btCompoundShape& compound = *b.compound_;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const Transform* t = b.transform();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    // Centre of mass: the solid colliders' centres weighted by volume.
    Vector3 weighted;
    float volume = 0;
    int layerBits = 0;
    for (Collider* c : b.colliders_) {
        const float v = std::max(c->Volume(c->builtScale_), 1e-9f);
        weighted += c->transform()->TransformPoint(c->localCenter()) * v;
        volume += v;
        layerBits |= LayerMask::Bit(c->builtLayer_);
    }
    const Vector3 oldCom = b.comOffset_;
    b.comOffset_ =
        volume > 0 ? Quaternion::Inverse(rotation) * (weighted / volume - position) : Vector3::zero();
    if (b.comOffset_ != oldCom) ReanchorJoints(b, oldCom - b.comOffset_);
    const btTransform bodyPose = BodyPose(b, position, rotation);
    btRigidBody& body = *b.body_;
    // One collider turned as the body is the body's shape itself; anything else is a compound.
    if (b.colliders_.size() == 1 && b.colliders_[0]->transform()->rotation() == rotation) {
        Collider* c = b.colliders_[0];
        c->childIndex_ = -1;
        c->syncedStamp_ = Transform::changeClock();
        body.setCollisionShape(c->shape_.get());
    } else {
        const btTransform inverse = bodyPose.inverse();
        for (size_t i = 0; i < b.colliders_.size(); ++i) {
            Collider* c = b.colliders_[i];
            compound.addChildShape(inverse * ColliderWorldPose(*c), c->shape_.get());
            c->childIndex_ = static_cast<int>(i);
            c->syncedStamp_ = Transform::changeClock();
        }
        body.setCollisionShape(&compound);
    }
    body.setWorldTransform(bodyPose);
    body.setInterpolationWorldTransform(bodyPose);
    LayerFilter::SetLayers(body, layerBits);
    b.ApplyMassProperties();
    RefreshSlot(b);
    if (body.getBroadphaseHandle()) {
        world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                                                dispatcher_.get());
        world_->updateSingleAabb(&body);
    }
    b.Wake();
}

// ---- sync ----

bool PhysicsWorld::NeedsRebuild(const Collider& c) const {
    return c.gameObject()->layer != c.builtLayer_ || c.transform()->parent() != c.builtParent_;
}

void PhysicsWorld::SyncTransforms() {
    DropLeftBodies();
    rebuildScratch_.clear();
    for (Collider* c : standalone_)
        if (NeedsRebuild(*c)) rebuildScratch_.push_back(c);
    RebuildGathered();
    // Rebuilding colliders adds or removes no body, so the slots stay where they are.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        // What the loop reads of each body lies all over the heap: ask for it a few bodies ahead.
        if (i + kAhead < bodies_.size()) Prefetch(bodies_[i + kAhead]);
        BodySlot& s = bodies_[i];
        int depth = 0;
        s.seenStamp = StampAndDepth(s.transform, depth);
        if (depth != s.depth) {
            s.depth = depth;
            bodiesSorted_ = false;
        }
        RebuildChangedColliders(s);
        SyncBody(s);
    }
    if (!bodiesSorted_) SortBodies();
    RefreshMovedJoints();
    // A rescaled collider gets a new shape; that changes the list, so it waits for the loop's end.
    rebuildScratch_.clear();
    for (Collider* c : standalone_)
        if (!SyncStandalone(*c)) rebuildScratch_.push_back(c);
    RebuildGathered();
}

void PhysicsWorld::RebuildGathered() {
    if (rebuildScratch_.empty()) return;
    // Rebuilding moves colliders between the lists they were gathered from, and may gather again.
    const std::vector<Collider*> gathered = rebuildScratch_;
    for (Collider* c : gathered)
        RebuildCollider(*c);
}

void PhysicsWorld::DropLeftBodies() {
    if (!bodiesLeft_) return;
    auto left = [](const BodySlot& s) { return !s.rigidbody; };
    const auto first = std::find_if(bodies_.begin(), bodies_.end(), left);
    const size_t from = static_cast<size_t>(first - bodies_.begin());
    bodies_.erase(std::remove_if(first, bodies_.end(), left), bodies_.end());
    for (size_t i = from; i < bodies_.size(); ++i)
        bodies_[i].rigidbody->slot_ = static_cast<int>(i);
    bodiesLeft_ = false;
}

// Colliders of the body whose object changed layer or parent. Those on the body's own object are
// told by the slot, without a look at each; colliders on child objects are each looked at.
void PhysicsWorld::RebuildChangedColliders(BodySlot& s) {
    const int layer = s.object->layer;
    const Transform* parent = s.transform->parent();
    if (!s.childColliders && layer == s.builtLayer && parent == s.builtParent) return;
    rebuildScratch_.clear();
    for (Collider* c : s.rigidbody->colliders_)
        if (NeedsRebuild(*c)) rebuildScratch_.push_back(c);
    RebuildGathered();
    s.builtLayer = layer;
    s.builtParent = parent;
}

void PhysicsWorld::SortBodies() {
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [](const BodySlot& a, const BodySlot& b) { return a.depth < b.depth; });
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].rigidbody) bodies_[i].rigidbody->slot_ = static_cast<int>(i);
    bodiesSorted_ = true;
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

bool PhysicsWorld::SyncStandalone(Collider& c) {
    const Transform* t = c.transform();
    if (t->hierarchyChangeStamp() <= c.syncedStamp_) return true;
    if (!SameScale(Abs(t->lossyScale()), c.builtScale_)) return false;
    c.object_->setWorldTransform(ColliderWorldPose(c));
    c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
    world_->updateSingleAabb(c.object_.get());
    c.syncedStamp_ = Transform::changeClock();
    if (!c.body_ && !c.moves_) {
        c.object_->setActivationState(ACTIVE_TAG);
        c.moves_ = true;
        staticDirty_ = movingSetDirty_ = true;
    }
    ColliderMoved(c);
    return true;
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
        if (!movingSetDirty_) BodyMoved(*s.rigidbody);
    }
}

// ---- settings ----

void PhysicsWorld::GravityChanged() {
    world_->setGravity(BulletConvert::ToBt(Physics::gravity()));
    for (const BodySlot& s : bodies_) {
        Rigidbody* b = s.rigidbody;
        if (!b) continue;
        b->ApplyGravity();
        if (!b->isKinematic_ && b->useGravity_) b->Wake();
    }
}

void PhysicsWorld::LayerMatrixChanged() {
    // Re-inserting every moving object drops pairs the matrix now forbids and finds the ones it
    // now allows among objects that already overlap.
    for (Collider* c : standalone_) {
        LayerFilter::SetLayers(*c->object_, LayerMask::Bit(c->builtLayer_));
        if (c->object_->isStaticObject()) continue;
        world_->removeCollisionObject(c->object_.get());
        world_->addCollisionObject(c->object_.get(), btBroadphaseProxy::AllFilter,
                                   btBroadphaseProxy::AllFilter);
    }
    for (const BodySlot& s : bodies_) {
        if (!s.rigidbody) continue;
        LayerFilter::SetLayers(*s.body, s.body->getUserIndex2());
        ReinsertBody(*s.rigidbody);
    }
}
