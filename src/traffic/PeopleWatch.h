#pragma once

struct RaycastHit;

// The people a car waits for: one in its path, or right beside a slow car, stops it without horn,
// swerve or manoeuvre until he has gone; one who stays in its way longer than the limit is an
// obstacle like any other.
class PeopleWatch {
public:
    void StartFrame() {
        yielding_ = false;
        seen_ = false;
    }
    // Whether what was hit is one of the people on the layers of `mask`.
    static bool IsPerson(const RaycastHit& hit, int mask);
    // Someone is in the way this frame: whether the car waits for him (until `limit` seconds).
    bool Yields(float limit);
    // Counts the time people have stood in the way, 0 once none is there.
    void EndFrame(float dt) { wait_ = seen_ ? wait_ + dt : 0; }

    bool seen() const { return seen_; }
    bool yielding() const { return yielding_; }

private:
    float wait_ = 0;
    bool seen_ = false;
    bool yielding_ = false;
};
