#include "traffic/CrossingPath.h"

#include <algorithm>
#include <cmath>

namespace {
// Lengths of the straight runs before and after the crossing the path keeps, metres.
constexpr float kRunIn = 20;
constexpr float kRunOut = 40;
// A straight crossing keeps the lane it arrives in up to this far from the centre.
constexpr float kStraightEdge = 6;

float Cross2(const Vector3& a, const Vector3& b) {
    return a.x * b.z - a.z * b.x;
}

Vector3 Level(const Vector3& v) {
    return Vector3::Normalize(Vector3(v.x, 0, v.z));
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b, float& t) {
    const Vector3 ab = b - a;
    const float length2 = Vector3::Dot(ab, ab);
    t = length2 > 1e-6f ? std::clamp(Vector3::Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}
} // namespace

void CrossingPath::Plan(const Vector3& centre, const Vector3& in, float inOffset, const Vector3& out,
                        float outOffset) {
    centre_ = Vector3(centre.x, 0, centre.z);
    in_ = Level(in);
    out_ = Level(out);
    count_ = 0;
    segment_ = 0;
    const Vector3 laneIn = centre_ + RightOf(in_) * inOffset;
    const Vector3 laneOut = centre_ + RightOf(out_) * outOffset;
    const float side = Vector3::Dot(out_, RightOf(in_));
    const float sine = Cross2(in_, out_);
    if (std::fabs(side) < 0.5f || std::fabs(sine) < 1e-3f) {
        // Straight on (or back the way it came, at a dead end): lane to lane over the crossing.
        turn_ = Turn::Straight;
        const float edge = Vector3::Dot(in_, out_) > 0 ? kStraightEdge : 0;
        turnStart_ = -edge;
        Add(laneIn - in_ * kRunIn);
        Add(laneIn - in_ * edge);
        Add(laneOut + out_ * edge);
        exit_ = laneOut + out_ * edge;
        Add(laneOut + out_ * kRunOut);
        return;
    }
    turn_ = side > 0 ? Turn::Right : Turn::Left;
    const float radius = turn_ == Turn::Right ? kRightRadius : kLeftRadius;
    // The corner where the two lanes meet, and the arc that rounds it.
    const float t = Cross2(laneOut - laneIn, out_) / Cross2(in_, out_);
    const Vector3 corner = laneIn + in_ * t;
    const float angle = std::acos(std::clamp(Vector3::Dot(in_, out_), -1.0f, 1.0f));
    const float tangent = radius * std::tan(angle * 0.5f);
    const Vector3 start = corner - in_ * tangent;
    exit_ = corner + out_ * tangent;
    const Vector3 inward = turn_ == Turn::Right ? RightOf(in_) : RightOf(in_) * -1.0f;
    turnStart_ = Along(start);
    Add(start - in_ * kRunIn);
    AddArc(start, exit_, start + inward * radius, radius);
    Add(exit_ + out_ * kRunOut);
}

void CrossingPath::AddArc(const Vector3& from, const Vector3& to, const Vector3& pivot, float radius) {
    const Vector3 a = from - pivot, b = to - pivot;
    // Rotating the radius step by step keeps the arc exact whichever way it turns.
    const float step = std::atan2(Cross2(a, b), Vector3::Dot(a, b)) / kArcPoints;
    const float c = std::cos(step), s = std::sin(step);
    Vector3 r = a * (radius / std::max(a.magnitude(), 1e-3f));
    Add(from);
    for (int i = 1; i < kArcPoints; ++i) {
        r = Vector3(r.x * c - r.z * s, 0, r.x * s + r.z * c);
        Add(pivot + r);
    }
    Add(to);
}

Vector3 CrossingPath::Aim(const Vector3& position, float lookAhead) {
    if (count_ == 0) return position;
    const Vector3 p(position.x, 0, position.z);
    // The nearest point, searched a few segments on from the last.
    float best = 1e30f, bestT = 0;
    int bestSegment = segment_;
    for (int i = segment_; i < std::min(segment_ + 3, count_ - 1); ++i) {
        float t = 0;
        const float d = (ClosestOnSegment(p, points_[i], points_[i + 1], t) - p).sqrMagnitude();
        if (d < best) {
            best = d;
            bestT = t;
            bestSegment = i;
        }
    }
    segment_ = bestSegment;
    // From there, `lookAhead` metres on along the path.
    float left = lookAhead;
    Vector3 from = points_[segment_] + (points_[segment_ + 1] - points_[segment_]) * bestT;
    for (int i = segment_ + 1; i < count_; ++i) {
        const float length = Vector3::Distance(from, points_[i]);
        if (length >= left) return from + (points_[i] - from) * (left / length);
        left -= length;
        from = points_[i];
    }
    return from;
}

bool CrossingPath::Through(const Vector3& position) const {
    return count_ > 0 && Vector3::Dot(Vector3(position.x, 0, position.z) - exit_, out_) > 0;
}
