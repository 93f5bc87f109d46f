#pragma once

class AIVehicle;
struct RaycastHit;

// A car's place in a queue: behind a car ahead on its way that stands at a light, waits for a
// person or to turn, brakes or waits in its own obstacle manoeuvre, waits in a queue itself or rolls
// on. Each car knows its place (1 right behind the car at the head) and whether a red light heads
// its queue; a chain longer than kLongestQueue is no queue, so two cars that wait on each other
// find out within a few frames.
class TrafficQueue {
public:
    static constexpr int kLongestQueue = 16;
    // Below this speed, km/h, a car counts as standing.
    static constexpr float kRollingSpeed = 2;

    void StartFrame() {
        rank_ = 0;
        light_ = false;
    }
    // Takes place `rank` behind a car (behind a light when `behindLight`), the nearest to the head
    // of the places it finds this frame.
    void Join(int rank, bool behindLight);
    // At the end of the frame. `heads`: the car itself waited for what was in its way (a light, a
    // person, a turn, the crossing, an obstacle). A car let go by any of these, or by its queue,
    // keeps its place for the cars behind it while it moves off.
    void Remember(bool heads, float dt);

    int rank() const { return rank_; }
    bool behindLight() const { return light_; }

    // The driver of the car hit (on its root object), if any.
    static const AIVehicle* DriverHit(const RaycastHit& hit);
    // `other`, if it is a driven car ahead of `self` facing its way within the queue's turn.
    static const AIVehicle* Followed(const AIVehicle& self, const AIVehicle* other);
    // The place behind `followed` (a car `Followed` gave), 0 when it heads no queue; `near`: close
    // behind it. Sets `behindLight` when a red light heads that queue.
    static int PlaceBehind(const AIVehicle* followed, bool near, bool& behindLight);

private:
    int rank_ = 0;
    bool light_ = false;
    // Place when it last waited in a queue (0 at a light or for a person), and the seconds since.
    int lastRank_ = 0;
    float sinceWaited_ = 1e9f;
};
