#include "platform/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/ContactDispatch.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
// A solid pair counts as touching from this gap; Bullet keeps points a little beyond it, which
// keeps resting pairs from flickering.
constexpr float kSolidTouch = 0.01f;

bool Moving(const Collider& c) {
    const Rigidbody* b = c.attachedBodyInWorld();
    return b && !b->isKinematic();
}

GameObject* BodyObject(const Collider& c) {
    const Rigidbody* b = c.attachedBodyInWorld();
    return b ? b->gameObject() : nullptr;
}

Vector3 ContactVelocity(const Collider& c) {
    const Rigidbody* b = c.attachedBodyInWorld();
    return b ? b->stepStartVelocity() : Vector3::zero();
}
} // namespace

void ContactTracker::Update(btCollisionDispatcher& dispatcher) {
    Collect(dispatcher);
    Diff();
    for (Event& e : events_)
        if (e.enter && !e.pair.trigger) RecordPoints(e, dispatcher);
    ++depth_;
    for (size_t i = 0; i < events_.size(); ++i)
        Send(i);
    if (--depth_ == 0) events_.clear();
}

bool ContactTracker::InPairs(const Pair& p) const {
    return std::binary_search(pairs_.begin(), pairs_.end(), p);
}

// A Bullet object that did not move in the step: asleep (or never simulated).
bool ContactTracker::Resting(const btCollisionObject& o) {
    return !o.isActive();
}

bool ContactTracker::Resting(const Collider& c) {
    const btCollisionObject* o = c.bulletObject();
    if (!o && c.attachedBodyInWorld()) o = c.attachedBodyInWorld()->bulletBody();
    return o && Resting(*o);
}

void ContactTracker::AddFound(Collider* ca, Collider* cb, float distance, int manifold) {
    if (!ca || !cb || ca == cb) return;
    if (cb->serial() < ca->serial()) std::swap(ca, cb);
    Pair p{ca, cb, ca->isTrigger() || cb->isTrigger(), manifold, ca->serial(), cb->serial()};
    if (!p.trigger && !Moving(*ca) && !Moving(*cb)) return;
    if (distance > (p.trigger ? 0.0f : kSolidTouch) && !InPairs(p)) return;
    found_.push_back(p);
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    found_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        // Bullet does not update a manifold between two resting objects: its pairs carry over below.
        if (Resting(*o0) && Resting(*o1)) continue;
        const int n = manifold->getNumContacts();
        if (n == 0) continue;
        // Without a compound on either side every point is the same pair: look it up once, with
        // the nearest point's distance.
        if (!o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound()) {
            float nearest = manifold->getContactPoint(0).getDistance();
            for (int k = 1; k < n; ++k)
                nearest = std::min(nearest, manifold->getContactPoint(k).getDistance());
            AddFound(PhysicsWorld::ColliderOf(o0, -1), PhysicsWorld::ColliderOf(o1, -1), nearest, m);
            continue;
        }
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = manifold->getContactPoint(k);
            AddFound(PhysicsWorld::ColliderOf(o0, pt.m_index0), PhysicsWorld::ColliderOf(o1, pt.m_index1),
                     pt.getDistance(), m);
        }
    }
    for (const Pair& p : pairs_)
        if (Resting(*p.a) && Resting(*p.b)) found_.push_back({p.a, p.b, p.trigger, -1, p.serialA, p.serialB});
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
}

void ContactTracker::Diff() {
    events_.clear();
    points_.clear();
    auto oldIt = pairs_.begin();
    auto newIt = found_.begin();
    while (oldIt != pairs_.end() || newIt != found_.end()) {
        if (newIt == found_.end() || (oldIt != pairs_.end() && *oldIt < *newIt)) {
            if (oldIt->trigger) events_.push_back({*oldIt, false, {}, {}, 0, 0});
            ++oldIt;
        } else if (oldIt == pairs_.end() || *newIt < *oldIt) {
            events_.push_back({*newIt, true, ContactVelocity(*newIt->a), ContactVelocity(*newIt->b), 0, 0});
            ++newIt;
        } else {
            ++oldIt;
            ++newIt;
        }
    }
    pairs_.swap(found_);
}

// A new pair's points, from the one manifold it was found in.
void ContactTracker::RecordPoints(Event& e, btCollisionDispatcher& dispatcher) {
    e.firstPoint = static_cast<int>(points_.size());
    e.pointCount = 0;
    if (e.pair.manifold < 0 || e.pair.manifold >= dispatcher.getNumManifolds()) return;
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(e.pair.manifold);
    for (int k = 0; k < manifold->getNumContacts(); ++k) {
        const btManifoldPoint& pt = manifold->getContactPoint(k);
        Collider* c0 = PhysicsWorld::ColliderOf(manifold->getBody0(), pt.m_index0);
        Collider* c1 = PhysicsWorld::ColliderOf(manifold->getBody1(), pt.m_index1);
        // Points are stored as seen from a: the normal points from b toward a.
        Vector3 normal = BulletConvert::FromBt(pt.m_normalWorldOnB);
        if (c0 == e.pair.b && c1 == e.pair.a)
            normal = -normal;
        else if (!(c0 == e.pair.a && c1 == e.pair.b))
            continue;
        const Vector3 point =
            BulletConvert::FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        points_.push_back({point, normal, pt.getDistance(), e.pair.a, e.pair.b});
    }
    e.pointCount = static_cast<int>(points_.size()) - e.firstPoint;
}

void ContactTracker::Send(size_t index) {
    if (!Pending(index)) return;
    const bool trigger = events_[index].pair.trigger;
    for (bool toA : {true, false}) {
        if (!Pending(index)) return;
        if (trigger)
            SendTrigger(index, toA);
        else
            SendCollision(index, toA);
    }
    events_[index].pair = {};
}

void ContactTracker::SendTrigger(size_t index, bool toA) {
    const Pair p = events_[index].pair;
    Collider& self = toA ? *p.a : *p.b;
    Collider& other = toA ? *p.b : *p.a;
    const bool enter = events_[index].enter;
    ContactDispatch::ToReceivers(*self.gameObject(), BodyObject(self), [&](Behaviour& b) {
        if (!Pending(index)) return;
        if (enter)
            b.OnTriggerEnter(other);
        else
            b.OnTriggerExit(other);
    });
}

void ContactTracker::SendCollision(size_t index, bool toA) {
    const Event e = events_[index];
    Collider& self = toA ? *e.pair.a : *e.pair.b;
    Collider& other = toA ? *e.pair.b : *e.pair.a;
    Collision& c = collision_;
    c.collider = &other;
    c.rigidbody = other.attachedBodyInWorld();
    c.gameObject = other.gameObject();
    c.transform = c.rigidbody ? c.rigidbody->transform() : other.transform();
    c.relativeVelocity = toA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    c.contacts.clear();
    for (int i = 0; i < e.pointCount; ++i) {
        ContactPoint p = points_[static_cast<size_t>(e.firstPoint + i)];
        if (!toA) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
        c.contacts.push_back(p);
    }
    ContactDispatch::ToReceivers(*self.gameObject(), BodyObject(self), [&](Behaviour& b) {
        if (Pending(index)) b.OnCollisionEnter(c);
    });
}

void ContactTracker::Forget(Collider& c, bool notify) {
    for (Event& e : events_)
        if (e.pair.a == &c || e.pair.b == &c) e.pair = {};
    ++depth_;
    const size_t first = events_.size();
    auto keep = std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) {
        if (p.a != &c && p.b != &c) return false;
        if (p.trigger && notify) events_.push_back({p, false, {}, {}, 0, 0});
        return true;
    });
    pairs_.erase(keep, pairs_.end());
    // The collider is still in one piece here (it is leaving the world), so tell both sides now.
    for (size_t i = first; i < events_.size(); ++i)
        Send(i);
    if (--depth_ == 0) events_.clear();
}
