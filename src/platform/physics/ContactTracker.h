#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

class btCollisionDispatcher;
class btCollisionObject;

// Turns Bullet's contact manifolds into enter and exit messages: a pair of colliders is told once
// when it starts touching and (for triggers) once when it stops, also when one side leaves the
// world. A trigger pair needs a body on either side; a collision pair needs a moving body.
// Messages go out in the colliders' creation order, the same in every run.
class ContactTracker {
public:
    // Reads the manifolds after a step and sends the messages.
    void Update(btCollisionDispatcher& dispatcher);
    // Ends every pair of the collider; trigger pairs are told when `notify` is set.
    void Forget(Collider& c, bool notify);
    // The collider's Bullet object is going: its pairs stop relying on it.
    void Unbuilt(const Collider& c);

private:
    // Two colliders touching, `lo` the one at the lower address: pairs are found and compared by
    // address alone, so that a pair seen again reads nothing of its colliders.
    struct Pair {
        Collider* lo = nullptr;
        Collider* hi = nullptr;
        // The Bullet objects it was last seen on (null: ask the collider), to tell a resting pair
        // without a look at its colliders.
        const btCollisionObject* objectLo = nullptr;
        const btCollisionObject* objectHi = nullptr;
        // The manifold it was found in this step (-1 when carried over).
        int manifold = -1;
        // Its nearest point, worked out only for a pair that may start (kUnmeasured until then).
        float distance = 0;
        bool trigger = false;
        bool SameAs(const Pair& o) const { return lo == o.lo && hi == o.hi; }
        bool Before(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    };
    // An enter or exit waiting to be sent, `a` the older collider; its contact points sit in points_.
    struct Event {
        Collider* a = nullptr;
        Collider* b = nullptr;
        uint64_t serialA = 0;
        uint64_t serialB = 0;
        bool trigger = false;
        bool enter = false;
        int manifold = -1;
        Vector3 velocityA, velocityB;
        int firstPoint = 0;
        int pointCount = 0;
    };

    void Collect(btCollisionDispatcher& dispatcher);
    void AddFound(Collider* a, Collider* b, const btCollisionObject* oa, const btCollisionObject* ob,
                  float distance, int manifold);
    bool Resting(const Pair& p) const;
    // Sorts the pairs found in manifolds and keeps one of each, with the nearest distance.
    void SortFound();
    bool Starts(Pair& p, const btCollisionDispatcher& dispatcher) const;
    void Diff(const btCollisionDispatcher& dispatcher);
    static Event EventOf(const Pair& p, bool enter);
    void SortEvents(size_t first);
    // Sends an event to both sides, then marks it sent. Every step re-reads the event, since a
    // handler may end the pair (Forget clears it) or queue more events.
    void Send(size_t index);
    void SendTrigger(size_t index, bool toA);
    void SendCollision(size_t index, bool toA);
    bool Pending(size_t index) const { return events_[index].a != nullptr; }
    void RecordPoints(Event& e, btCollisionDispatcher& dispatcher);

    // Sorted by address.
    std::vector<Pair> pairs_;
    // Found in this step's manifolds of awake objects; the pairs of the step being made.
    std::vector<Pair> found_;
    std::vector<Pair> next_;
    std::vector<Event> events_;
    std::vector<ContactPoint> points_;
    Collision collision_;
    // Nesting of Update and Forget; events are dropped once the outermost one is done.
    int depth_ = 0;
};
