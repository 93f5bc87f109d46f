#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <functional>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "platform/core/ContactDispatch.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerFilter.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
// A solid pair counts as touching from this gap; Bullet keeps points a little beyond it, which
// keeps resting pairs from flickering.
constexpr float kSolidTouch = 0.01f;
// The distance of a pair whose nearest point is read only if it may start.
constexpr float kUnmeasured = std::numeric_limits<float>::infinity();

GameObject* BodyObject(const Collider& c) {
    const Rigidbody* b = c.attachedBodyInWorld();
    return b ? b->gameObject() : nullptr;
}

Vector3 ContactVelocity(const Collider& c) {
    const Rigidbody* b = c.attachedBodyInWorld();
    return b ? b->stepStartVelocity() : Vector3::zero();
}

// Told by the Bullet object alone: triggers always have an object of their own.
bool IsTrigger(const btCollisionObject& o) {
    return o.getUserIndex() == LayerFilter::ColliderObject &&
           (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// The collider moves with a dynamic body; a body's own object and a static collider tell it
// without a look at the collider.
bool Moving(const btCollisionObject& o, const Collider& c) {
    if (o.getUserIndex() == LayerFilter::BodyObject) return !o.isStaticOrKinematicObject();
    if (o.isStaticObject()) return false;
    const Rigidbody* b = c.attachedBodyInWorld();
    return b && !b->isKinematic();
}

const btCollisionObject* ObjectOf(const Collider& c) {
    if (const btCollisionObject* o = c.bulletObject()) return o;
    const Rigidbody* b = c.attachedBodyInWorld();
    return b ? b->bulletBody() : nullptr;
}

float Nearest(const btPersistentManifold& manifold) {
    float nearest = kUnmeasured;
    for (int k = 0; k < manifold.getNumContacts(); ++k)
        nearest = std::min(nearest, manifold.getContactPoint(k).getDistance());
    return nearest;
}
} // namespace

void ContactTracker::Update(btCollisionDispatcher& dispatcher) {
    Collect(dispatcher);
    Diff(dispatcher);
    for (Event& e : events_)
        if (e.enter && !e.trigger) RecordPoints(e, dispatcher);
    ++depth_;
    for (size_t i = 0; i < events_.size(); ++i)
        Send(i);
    if (--depth_ == 0) events_.clear();
}

// Both sides asleep (or never simulated): Bullet leaves their manifold as it was.
bool ContactTracker::Resting(const Pair& p) const {
    const btCollisionObject* lo = p.objectLo ? p.objectLo : ObjectOf(*p.lo);
    const btCollisionObject* hi = p.objectHi ? p.objectHi : ObjectOf(*p.hi);
    return lo && hi && !lo->isActive() && !hi->isActive();
}

void ContactTracker::AddFound(Collider* a, Collider* b, const btCollisionObject* oa,
                              const btCollisionObject* ob, float distance, int manifold) {
    if (!a || !b || a == b) return;
    if (std::less<>()(b, a)) {
        std::swap(a, b);
        std::swap(oa, ob);
    }
    const bool trigger = IsTrigger(*oa) || IsTrigger(*ob);
    if (!trigger && !Moving(*oa, *a) && !Moving(*ob, *b)) return;
    found_.push_back({a, b, oa, ob, manifold, distance, trigger});
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    found_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        // Bullet does not update a manifold between two resting objects: its pairs carry over.
        if (!o0->isActive() && !o1->isActive()) continue;
        const int n = manifold->getNumContacts();
        if (n == 0) continue;
        // Without a compound on either side every point is the same pair.
        if (!o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound()) {
            AddFound(PhysicsWorld::ColliderOf(o0, -1), PhysicsWorld::ColliderOf(o1, -1), o0, o1, kUnmeasured,
                     m);
            continue;
        }
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = manifold->getContactPoint(k);
            AddFound(PhysicsWorld::ColliderOf(o0, pt.m_index0), PhysicsWorld::ColliderOf(o1, pt.m_index1), o0,
                     o1, pt.getDistance(), m);
        }
    }
    SortFound();
}

void ContactTracker::SortFound() {
    std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.Before(y); });
    // A compound's pair comes once a point: its nearest point stands for it.
    size_t out = 0;
    for (size_t i = 0; i < found_.size(); ++i) {
        if (out > 0 && found_[out - 1].SameAs(found_[i])) {
            if (found_[i].distance < found_[out - 1].distance) found_[out - 1] = found_[i];
            continue;
        }
        if (out != i) found_[out] = found_[i];
        ++out;
    }
    found_.resize(out);
}

// A pair not touching in the last step starts once its nearest point is close enough.
bool ContactTracker::Starts(Pair& p, const btCollisionDispatcher& dispatcher) const {
    if (p.manifold < 0 || p.manifold >= dispatcher.getNumManifolds()) return false;
    if (p.distance == kUnmeasured) p.distance = Nearest(*dispatcher.getManifoldByIndexInternal(p.manifold));
    return p.distance <= (p.trigger ? 0.0f : kSolidTouch);
}

// Pairs of the last step not found in an awake manifold carry over while both sides rest, and end
// otherwise; so a pair at rest costs a look at its two objects and nothing more.
void ContactTracker::Diff(const btCollisionDispatcher& dispatcher) {
    events_.clear();
    points_.clear();
    next_.clear();
    size_t oldIt = 0, newIt = 0;
    while (oldIt < pairs_.size() || newIt < found_.size()) {
        if (newIt == found_.size() || (oldIt < pairs_.size() && pairs_[oldIt].Before(found_[newIt]))) {
            const Pair& p = pairs_[oldIt++];
            if (Resting(p)) {
                next_.push_back(p);
                next_.back().manifold = -1;
            } else if (p.trigger) {
                events_.push_back(EventOf(p, false));
            }
        } else if (oldIt == pairs_.size() || found_[newIt].Before(pairs_[oldIt])) {
            Pair& p = found_[newIt++];
            if (!Starts(p, dispatcher)) continue;
            events_.push_back(EventOf(p, true));
            next_.push_back(p);
        } else {
            ++oldIt;
            next_.push_back(found_[newIt++]);
        }
    }
    pairs_.swap(next_);
    SortEvents(0);
}

ContactTracker::Event ContactTracker::EventOf(const Pair& p, bool enter) {
    const bool loOlder = p.lo->serial() < p.hi->serial();
    Event e;
    e.a = loOlder ? p.lo : p.hi;
    e.b = loOlder ? p.hi : p.lo;
    e.serialA = e.a->serial();
    e.serialB = e.b->serial();
    e.trigger = p.trigger;
    e.enter = enter;
    e.manifold = p.manifold;
    if (enter) {
        e.velocityA = ContactVelocity(*e.a);
        e.velocityB = ContactVelocity(*e.b);
    }
    return e;
}

// Events go out in the colliders' creation order, older collider first.
void ContactTracker::SortEvents(size_t first) {
    std::sort(events_.begin() + static_cast<std::ptrdiff_t>(first), events_.end(),
              [](const Event& x, const Event& y) {
                  return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
              });
}

// A new pair's points, from the one manifold it was found in.
void ContactTracker::RecordPoints(Event& e, btCollisionDispatcher& dispatcher) {
    e.firstPoint = static_cast<int>(points_.size());
    e.pointCount = 0;
    if (e.manifold < 0 || e.manifold >= dispatcher.getNumManifolds()) return;
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(e.manifold);
    for (int k = 0; k < manifold->getNumContacts(); ++k) {
        const btManifoldPoint& pt = manifold->getContactPoint(k);
        Collider* c0 = PhysicsWorld::ColliderOf(manifold->getBody0(), pt.m_index0);
        Collider* c1 = PhysicsWorld::ColliderOf(manifold->getBody1(), pt.m_index1);
        // Points are stored as seen from a: the normal points from b toward a.
        Vector3 normal = BulletConvert::FromBt(pt.m_normalWorldOnB);
        if (c0 == e.b && c1 == e.a)
            normal = -normal;
        else if (!(c0 == e.a && c1 == e.b))
            continue;
        const Vector3 point =
            BulletConvert::FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        points_.push_back({point, normal, pt.getDistance(), e.a, e.b});
    }
    e.pointCount = static_cast<int>(points_.size()) - e.firstPoint;
}

void ContactTracker::Send(size_t index) {
    if (!Pending(index)) return;
    const bool trigger = events_[index].trigger;
    for (bool toA : {true, false}) {
        if (!Pending(index)) return;
        if (trigger)
            SendTrigger(index, toA);
        else
            SendCollision(index, toA);
    }
    events_[index].a = events_[index].b = nullptr;
}

void ContactTracker::SendTrigger(size_t index, bool toA) {
    const Event e = events_[index];
    Collider& self = toA ? *e.a : *e.b;
    Collider& other = toA ? *e.b : *e.a;
    ContactDispatch::ToReceivers(*self.gameObject(), BodyObject(self), [&](Behaviour& b) {
        if (!Pending(index)) return;
        if (e.enter)
            b.OnTriggerEnter(other);
        else
            b.OnTriggerExit(other);
    });
}

void ContactTracker::SendCollision(size_t index, bool toA) {
    const Event e = events_[index];
    Collider& self = toA ? *e.a : *e.b;
    Collider& other = toA ? *e.b : *e.a;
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
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
    ++depth_;
    const size_t first = events_.size();
    auto keep = std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) {
        if (p.lo != &c && p.hi != &c) return false;
        if (p.trigger && notify) events_.push_back(EventOf(p, false));
        return true;
    });
    pairs_.erase(keep, pairs_.end());
    SortEvents(first);
    // The collider is still in one piece here (it is leaving the world), so tell both sides now.
    for (size_t i = first; i < events_.size(); ++i)
        Send(i);
    if (--depth_ == 0) events_.clear();
}

void ContactTracker::Unbuilt(const Collider& c) {
    for (Pair& p : pairs_) {
        if (p.lo == &c) p.objectLo = nullptr;
        if (p.hi == &c) p.objectHi = nullptr;
    }
}
