#pragma once
#include <array>

#include "platform/core/Vector3.h"

// The way a car takes over a crossing: along its lane up to the corner, round it on an arc into its
// lane of the road it leaves by, and on along that lane; straight over, from lane to lane. The car
// steers for a point a little ahead on it, so it keeps its lane up to the corner and turns within
// the street, whatever its heading when it reached the crossing.
class CrossingPath {
public:
    enum class Turn { Straight, Right, Left };

    // Arcs of the turns, metres: a right turn hugs the near corner, a left turn sweeps round the
    // middle of the crossing.
    static constexpr float kRightRadius = 5;
    static constexpr float kLeftRadius = 7;

    // The crossing's centre, the directions the car arrives and leaves in, and its lane's offset to
    // the right of each road's centre line.
    void Plan(const Vector3& centre, const Vector3& in, float inOffset, const Vector3& out, float outOffset);
    void Clear() { count_ = 0; }
    bool planned() const { return count_ > 0; }

    // The point `lookAhead` metres on along the path from the point of it nearest `position`.
    // Progress only moves on: a car that slid back does not steer for where it was.
    Vector3 Aim(const Vector3& position, float lookAhead);
    // Whether `position` is past the corner and on along the lane it leaves by.
    bool Through(const Vector3& position) const;

    Turn turn() const { return turn_; }
    const Vector3& centre() const { return centre_; }
    const Vector3& in() const { return in_; }
    // How far `position` lies along the arriving direction from the crossing's centre (negative
    // before it) and how far to the right of it.
    float Along(const Vector3& position) const {
        return (position.x - centre_.x) * in_.x + (position.z - centre_.z) * in_.z;
    }
    float Across(const Vector3& position) const {
        return (position.x - centre_.x) * in_.z - (position.z - centre_.z) * in_.x;
    }
    // Where the car leaves its lane to turn, along the arriving direction.
    float turnStart() const { return turnStart_; }

    static Vector3 RightOf(const Vector3& direction) { return {direction.z, 0, -direction.x}; }

private:
    static constexpr int kArcPoints = 6;
    static constexpr int kMaxPoints = kArcPoints + 4;

    void Add(const Vector3& p) { points_[count_++] = p; }
    void AddArc(const Vector3& from, const Vector3& to, const Vector3& pivot, float radius);

    Vector3 points_[kMaxPoints];
    int count_ = 0;
    int segment_ = 0;
    Turn turn_ = Turn::Straight;
    Vector3 centre_, in_, out_;
    Vector3 exit_;
    float turnStart_ = 0;
};
