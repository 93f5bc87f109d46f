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
class ContactTracker {
public:
    // Reads the manifolds after a step and sends the messages.
    void Update(btCollisionDispatcher& dispatcher);
    // Ends every pair of the collider; trigger pairs are told when `notify` is set.
    void Forget(Collider& c, bool notify);

private:
    // a is the older collider of the two.
    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        // The manifold it was found in this step (-1 when carried over).
        int manifold = -1;
        // The colliders' serials, kept here so that sorting and searching pairs reads no collider.
        uint64_t serialA = 0;
        uint64_t serialB = 0;
        bool operator<(const Pair& o) const {
            return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
        }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    // An enter or exit waiting to be sent; its contact points sit in points_.
    struct Event {
        Pair pair;
        bool enter = false;
        Vector3 velocityA, velocityB;
        int firstPoint = 0;
        int pointCount = 0;
    };

    void Collect(btCollisionDispatcher& dispatcher);
    // A pair seen in a manifold, its nearest point `distance` apart.
    void AddFound(Collider* a, Collider* b, float distance, int manifold);
    static bool Resting(const btCollisionObject& o);
    static bool Resting(const Collider& c);
    void Diff();
    // Sends an event to both sides, then marks it sent. Every step re-reads the event, since a
    // handler may end the pair (Forget clears it) or queue more events.
    void Send(size_t index);
    void SendTrigger(size_t index, bool toA);
    void SendCollision(size_t index, bool toA);
    bool Pending(size_t index) const { return events_[index].pair.a != nullptr; }
    bool InPairs(const Pair& p) const;
    void RecordPoints(Event& e, btCollisionDispatcher& dispatcher);

    std::vector<Pair> pairs_;
    std::vector<Pair> found_;
    std::vector<Event> events_;
    std::vector<ContactPoint> points_;
    Collision collision_;
    // Nesting of Update and Forget; events are dropped once the outermost one is done.
    int depth_ = 0;
};
