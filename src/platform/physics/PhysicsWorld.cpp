/*
 * Mirrors one scene's Rigidbody, Collider and Joint components into Bullet and runs the simulation
 * on them. A solid collider under a body is merged into that body's shape, while static, trigger
 * and static-only colliders get a collision object of their own, listed in standalone_; moving
 * between the two means UnbuildCollider followed by BuildCollider. Step pushes moved transforms
 * in, advances once and writes results out, and SendContacts then reports from the dispatcher.
 * Components left when a world dies wait in Orphans, shared by all worlds, until the next
 * constructor adopts them.
 */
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
#include "platform/physics/WorldPoses.h"

using namespace WorldPoses;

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

int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent())
        ++d;
    return d;
}
} // namespace

// world_ holds bare pointers to the dispatcher, broadphase, solver and configuration, so those are
// declared before it: members are built in declaration order and destroyed in reverse.
PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<StretchingBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<LayerFilter>()),
      world_(std::make_unique<DragDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                 config_.get())),
      contacts_(std::make_unique<ContactTracker>()) {
    world_->SetBodies(&bodies_.all());
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(BulletConvert::ToBt(Physics::gravity()));
    // Static colliders only need their box refreshed when they move.
    world_->setForceUpdateAllAabbs(false);
    // Bullet keeps these two callbacks as globals, so they apply to every Bullet world in the
    // process.
    gCompoundChildShapePairCallback = &LayerFilter::ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &LayerFilter::ChildShapesCollide;
    AdoptOrphans();
}

// The order carries the teardown. contacts_ goes first, so the null tests in UnbuildCollider and
// RemoveCollider skip contact handling. Constraints go before the bodies they link. Components
// enter the orphan lists before they are detached. Colliders leave before bodies, so RemoveBody
// finds no riders left and builds nothing anew.
PhysicsWorld::~PhysicsWorld() {
    // Scenes are compared by address, so without this a later scene placed at the same address
    // would get a dead world from Active.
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
    // Walks a copy, since RemoveCollider swaps and pops entries of colliders_.
    for (Collider* c : std::vector<Collider*>(colliders_))
        RemoveCollider(*c);
    for (Rigidbody* b : bodies)
        RemoveBody(*b);
}

void PhysicsWorld::AdoptOrphans() {
    // The shared lists are emptied before anything is added, and the world_ tests skip components
    // that already belong to a world. Bodies come first so that a collider finds its body when it
    // is built, instead of being built as static and then rebuilt; joints come last, when the
    // bodies they link exist.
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
    // Moved transforms go in first, or the step would run on stale poses. With 0 substeps Bullet
    // takes dt itself as the step, so 0.02 advances once by 0.02.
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
    // The search starts at the collider's own object and the nearest body wins. A body whose
    // world_ is not this one is passed over, which lets RemoveBody clear world_ and have riders
    // attach further up.
    for (const Transform* t = c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->world_ == this) return rb;
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider& c) {
    c.world_ = this;
    c.worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    BuildCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    UnbuildCollider(c);
    // The last collider takes its place: a scene of thousands unloads without a search for each.
    const size_t index = static_cast<size_t>(c.worldIndex_);
    colliders_[index] = colliders_.back();
    // The moved collider learns its new place before c gets -1: if c is itself the last one, both
    // writes hit c and -1 must be the final value. Removing index 1 of 4 puts the one from 3
    // there.
    colliders_[index]->worldIndex_ = static_cast<int>(index);
    colliders_.pop_back();
    c.worldIndex_ = -1;
    c.world_ = nullptr;
    const Scene* scene = c.gameObject()->scene();
    if (contacts_) contacts_->Forget(c, scene && !scene->unloading());
}

void PhysicsWorld::RebuildCollider(Collider& c) {
    UnbuildCollider(c);
    BuildCollider(c);
}

void PhysicsWorld::BuildCollider(Collider& c) {
    trees_.CollidersChanged();
    const Transform* t = c.transform();
    c.builtScale_ = Abs(t->lossyScale());
    c.builtLayer_ = c.gameObject()->layer;
    c.builtParent_ = t->parent();
    c.shape_ = c.CreateShape(c.builtScale_);
    c.shape_->setUserPointer(&c);
    c.body_ = FindBody(c);
    c.syncedStamp_ = Transform::changeClock();
    // Solid colliders under a body end here without a Bullet object of their own. Triggers and
    // static-only ones go on, yet keep body_ set, which is how RidersOf finds them.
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
    standalone_.Add(c);
}

void PhysicsWorld::UnbuildCollider(Collider& c) {
    trees_.CollidersChanged();
    if (contacts_) contacts_->Unbuilt(c);
    if (c.object_) {
        world_->removeCollisionObject(c.object_.get());
        standalone_.Remove(c);
        c.object_.reset();
    } else if (Rigidbody* b = c.body_) {
        // Off the list first, since RebuildCompound builds from that list and would put the shape
        // back.
        b->colliders_.erase(std::remove(b->colliders_.begin(), b->colliders_.end(), &c), b->colliders_.end());
        // body_ is null while RemoveBody rebuilds the riders; there is no body shape left to
        // rebuild then.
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
    // A body with one merged collider can use that collider's shape directly, and childIndex is
    // then ignored.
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
    // Bullet's addRigidBody writes the world's gravity into the body, so the body's own setting
    // has to come afterwards; ReinsertBody keeps the same order.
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
    bodies_.Add(slot);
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
    // Done after world_ is cleared but before the body is freed, because constraints may still
    // refer to it.
    RefreshJointsOf(b);
    b.body_.reset();
    b.compound_.reset();
    bodies_.Leave(b.slot_);
    // Its colliders become static or join a body further up.
    rebuildScratch_ = RidersOf(b);
    RebuildGathered();
}

std::vector<Collider*> PhysicsWorld::RidersOf(const Rigidbody& b) const {
    std::vector<Collider*> riders = b.colliders_;
    // Triggers and static-only colliders carry body_ but are not in b.colliders_, so they are
    // collected here; sorting by serial makes the rebuild order independent of either list.
    for (Collider* c : standalone_.awake())
        if (c->body_ == &b) riders.push_back(c);
    std::sort(riders.begin(), riders.end(),
              [](const Collider* x, const Collider* y) { return x->serial() < y->serial(); });
    return riders;
}

void PhysicsWorld::ReinsertBody(Rigidbody& b) {
    // Bullet sorts a body into its lists by its flags at insertion, so the flags change only while
    // it is out.
    world_->removeRigidBody(b.body_.get());
    b.ApplyKinematicFlags();
    b.ApplyMassProperties();
    world_->addRigidBody(b.body_.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    b.ApplyGravity();
    SlotOf(b).kinematic = b.isKinematic_;
}

BodySlot& PhysicsWorld::SlotOf(const Rigidbody& b) {
    return bodies_[b.slot_];
}

void PhysicsWorld::RefreshSlot(Rigidbody& b) {
    BodySlot& s = SlotOf(b);
    s.comOffset = b.comOffset_;
    const Transform* t = b.transform();
    s.childColliders = std::any_of(b.colliders_.begin(), b.colliders_.end(),
                                   [t](const Collider* c) { return c->transform() != t; });
}

void PhysicsWorld::RebuildCompound(Rigidbody& b) {
    trees_.MovingSetChanged();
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
        // The floor keeps colliders of zero volume from causing a division by zero. Volumes 1 and
        // 3 centred at x = 0 and 4 give 12 / 4 = 3; with an unturned body at x = 1, comOffset_ is
        // 2 along x.
        const float v = std::max(c->Volume(c->builtScale_), 1e-9f);
        weighted += c->transform()->TransformPoint(c->localCenter()) * v;
        volume += v;
        layerBits |= LayerMask::Bit(c->builtLayer_);
    }
    const Vector3 oldCom = b.comOffset_;
    b.comOffset_ =
        volume > 0 ? Quaternion::Inverse(rotation) * (weighted / volume - position) : Vector3::zero();
    // Anchors are measured from the centre of mass, so they shift the opposite way: an offset
    // going from 0 to 2 moves them by -2.
    if (b.comOffset_ != oldCom) ReanchorJoints(b, oldCom - b.comOffset_);
    const btTransform bodyPose = BodyPose(b, position, rotation);
    btRigidBody& body = *b.body_;
    // One collider turned as the body is the body's shape itself; anything else is a compound.
    if (b.colliders_.size() == 1 && b.colliders_[0]->transform()->rotation() == rotation) {
        // With one collider the centre of mass is that collider's centre, so no offset remains and
        // equal rotation is enough. Index -1 marks a collider outside a compound.
        Collider* c = b.colliders_[0];
        c->childIndex_ = -1;
        c->syncedStamp_ = Transform::changeClock();
        body.setCollisionShape(c->shape_.get());
    } else {
        // Takes world poses into the frame of the centre of mass. The compound was emptied above,
        // so child indices match i.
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
    // The body carries the union of its colliders' layers; ChildShapesCollide, set in the
    // constructor, is then asked about child pairs.
    LayerFilter::SetLayers(body, layerBits);
    b.ApplyMassProperties();
    RefreshSlot(b);
    // A body not yet inserted has no handle. For one in the world, cached pairs still refer to the
    // old shape, so they are cleaned and the box is refreshed.
    if (body.getBroadphaseHandle()) {
        world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(),
                                                                                dispatcher_.get());
        world_->updateSingleAabb(&body);
    }
    b.Wake();
}

// ---- settings ----

void PhysicsWorld::GravityChanged() {
    world_->setGravity(BulletConvert::ToBt(Physics::gravity()));
    for (const BodySlot& s : bodies_) {
        Rigidbody* b = s.rigidbody;
        if (!b) continue;
        // Bullet's setGravity has just written the world value into awake bodies; this puts back
        // each body's own setting and reaches sleeping ones as well.
        b->ApplyGravity();
        if (!b->isKinematic_ && b->useGravity_) b->Wake();
    }
}

void PhysicsWorld::LayerMatrixChanged() {
    // Re-inserting every moving object drops pairs the matrix now forbids and finds the ones it
    // now allows among objects that already overlap.
    standalone_.ForEach([&](Collider& c) {
        LayerFilter::SetLayers(*c.object_, LayerMask::Bit(c.builtLayer_));
        // A static object stays in place: the pairs it shares with moving objects are renewed when
        // those are re-inserted.
        if (c.object_->isStaticObject()) return;
        world_->removeCollisionObject(c.object_.get());
        world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::AllFilter,
                                   btBroadphaseProxy::AllFilter);
    });
    for (const BodySlot& s : bodies_) {
        if (!s.rigidbody) continue;
        LayerFilter::SetLayers(*s.body, s.body->getUserIndex2());
        ReinsertBody(*s.rigidbody);
    }
}
