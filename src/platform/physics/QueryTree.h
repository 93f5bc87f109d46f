#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

class Collider;

// A flat bounding-volume tree over the colliders for the queries: built top-down in one go and
// stored in one array, each collider with what the exact tests read (shape, pose, layer), so that
// a query touches little memory; walked nearest box first along rays, so that a cast stops as
// soon as nothing closer can be found.
class QueryTree {
public:
    // A box; in the tree an inner node's children are the next node and node `first`, and a leaf
    // holds `count` items from `first`.
    struct Node {
        float lo[3], hi[3];
        int32_t first;
        int32_t count;
    };
    struct Item {
        Node box;
        const btCollisionShape* shape;
        Collider* collider;
        // What a refit reads the pose from (see Collider::BulletPoseSources).
        const btTransform* worldPose;
        const btTransform* localPose;
        // A box's half extents with its margin, so that fitting it reads no shape; x < 0 for
        // the other shapes, which fit themselves.
        float half[3];
        int layer;
        bool trigger;
        // Worked out when a query reaches the item, so that a refit writes boxes only.
        btTransform Pose() const { return localPose ? *worldPose * *localPose : *worldPose; }
    };

    void Clear() {
        items_.clear();
        oversized_.clear();
    }
    void Add(Collider& c, const btCollisionShape& shape, int layer, bool trigger);
    void Build();
    // Each collider's place in the tree from the last build, 0 to slotCount() - 1; it stands until
    // the next build.
    int slotCount() const { return static_cast<int>(items_.size() + oversized_.size()); }
    Collider* ColliderAt(int slot) const { return ItemAt(slot).collider; }
    // Fits the slot's box to its collider's current pose, while its data is at hand; the boxes
    // above it wait for the next Refresh, so that many moves share the refit of their ancestors.
    void Move(int slot);
    // Refits the boxes above the slots moved since the last call, keeping the tree's shape. False
    // once the tree has grown so loose that a fresh build pays off.
    bool Refresh();
    bool empty() const { return items_.empty() && oversized_.empty(); }

    // Calls visit(item) for every collider whose box, grown by the swept shape's box
    // (growMin <= 0 <= growMax), the ray from `from` along unit `dir` enters before `limit`;
    // the visitor may shorten `limit`.
    template <class Visit>
    void Ray(const btVector3& from, const btVector3& dir, const btVector3& growMin, const btVector3& growMax,
             const btScalar& limit, Visit&& visit) const;
    // Calls visit(item) for every collider whose box overlaps [lo, hi].
    template <class Visit> void Box(const btVector3& lo, const btVector3& hi, Visit&& visit) const;

private:
    // A walk keeps at most one entry per level plus one on its stack.
    static constexpr int kStackSize = 96;
    static constexpr int kMaxDepth = kStackSize - 2;
    int BuildRange(int begin, int end, int depth, int parent);
    int SplitPoint(int begin, int end, const btVector3& centreLo, const btVector3& centreHi);
    int MedianSplit(int begin, int end, const btVector3& centreLo, const btVector3& centreHi);
    static float Area(const btVector3& lo, const btVector3& hi);
    void SetAsideOversized();
    // The diagonal of the box round every item (0 when it is not finite).
    float SetWidth() const;
    // A ray with each box grown by the swept shape's box: the box's low side is met from
    // from + growMax, its high side from from + growMin.
    struct RayData {
        float near[3], far[3], inv[3];
    };
    static bool Enter(const Node& n, const RayData& r, float limit, float& enter);
    static void SetBox(Node& n, const btVector3& lo, const btVector3& hi) {
        for (int k = 0; k < 3; ++k) {
            n.lo[k] = lo[k];
            n.hi[k] = hi[k];
        }
    }
    static void Union(Node& n, const Node& a, const Node& b) {
        for (int k = 0; k < 3; ++k) {
            n.lo[k] = std::min(a.lo[k], b.lo[k]);
            n.hi[k] = std::max(a.hi[k], b.hi[k]);
        }
    }
    static float Area(const Node& n) {
        const float dx = n.hi[0] - n.lo[0], dy = n.hi[1] - n.lo[1], dz = n.hi[2] - n.lo[2];
        return dx * dy + dy * dz + dz * dx;
    }
    static void Fit(const Item& it, Node& box);
    const Item& ItemAt(int slot) const {
        const size_t s = static_cast<size_t>(slot);
        return s < items_.size() ? items_[s] : oversized_[s - items_.size()];
    }
    void MarkStale(int node);
    void RefitInner(int node);
    float TotalArea() const;

    std::vector<Item> items_;
    std::vector<Node> nodes_;
    // Items far larger than the rest (a ground plate under the whole city) would widen every box
    // above them in the tree; they are kept aside and tested one by one.
    std::vector<Item> oversized_;
    // Summed node area when built, and now: refits that spread the tree far past it call for a
    // rebuild. A double, since moves add and take away their bit for a long time.
    float builtArea_ = 0;
    double area_ = 0;
    // Each node's parent (-1 for the root), each item's leaf, and the inner nodes whose box waits
    // for a refit.
    std::vector<int32_t> parent_;
    std::vector<int32_t> leafOf_;
    std::vector<uint8_t> stale_;
    std::vector<int32_t> staleList_;
    // The inner nodes, last first: a refit of most of the tree walks them without asking which.
    std::vector<int32_t> inner_;
    // Build scratch, kept to avoid allocating on every rebuild.
    std::vector<btVector3> centers_;
    std::vector<int> order_;
    std::vector<float> widths_;
    std::vector<Item> sorted_;
};

inline bool QueryTree::Enter(const Node& n, const RayData& r, float limit, float& enter) {
    // Slabs without early exits: fewer mispredicted branches than the textbook loop.
    const float ax = (n.lo[0] - r.near[0]) * r.inv[0], bx = (n.hi[0] - r.far[0]) * r.inv[0];
    const float ay = (n.lo[1] - r.near[1]) * r.inv[1], by = (n.hi[1] - r.far[1]) * r.inv[1];
    const float az = (n.lo[2] - r.near[2]) * r.inv[2], bz = (n.hi[2] - r.far[2]) * r.inv[2];
    const float t0 = std::max(std::max(std::min(ax, bx), std::min(ay, by)), std::max(std::min(az, bz), 0.0f));
    const float t1 =
        std::min(std::min(std::max(ax, bx), std::max(ay, by)), std::min(std::max(az, bz), limit));
    enter = t0;
    return t0 <= t1;
}

inline void QueryTree::Fit(const Item& it, Node& out) {
    const btTransform pose = it.Pose();
    // Boxes are most of what moves; their bounds are worked out here rather than through a virtual call.
    if (it.half[0] < 0) {
        btVector3 lo, hi;
        it.shape->getAabb(pose, lo, hi);
        SetBox(out, lo, hi);
        return;
    }
    const float* half = it.half;
    const btMatrix3x3& m = pose.getBasis();
    const btVector3& c = pose.getOrigin();
    for (int k = 0; k < 3; ++k) {
        const float e =
            std::fabs(m[k][0]) * half[0] + std::fabs(m[k][1]) * half[1] + std::fabs(m[k][2]) * half[2];
        out.lo[k] = c[k] - e;
        out.hi[k] = c[k] + e;
    }
}

template <class Visit>
void QueryTree::Ray(const btVector3& from, const btVector3& dir, const btVector3& growMin,
                    const btVector3& growMax, const btScalar& limit, Visit&& visit) const {
    RayData r;
    for (int i = 0; i < 3; ++i) {
        r.near[i] = from[i] + growMax[i];
        r.far[i] = from[i] + growMin[i];
        // Large and finite, so that a ray along a slab gives no 0 * inf.
        r.inv[i] = dir[i] == 0 ? float(BT_LARGE_FLOAT) : 1 / dir[i];
    }
    // Reach slightly past the limit: a box ending exactly where the cast ends is still tested.
    auto reach = [&] { return limit + 0.01f + 1e-5f * limit; };
    struct Entry {
        int node;
        float enter;
    };
    float t;
    for (const Item& it : oversized_)
        if (Enter(it.box, r, reach(), t)) visit(it);
    if (nodes_.empty()) return;
    std::array<Entry, kStackSize> stack;
    int top = 0;
    if (Enter(nodes_[0], r, reach(), t)) stack[top++] = {0, t};
    while (top > 0) {
        const Entry e = stack[--top];
        if (e.enter > reach()) continue;
        const Node& n = nodes_[static_cast<size_t>(e.node)];
        if (n.count > 0) {
            for (int i = 0; i < n.count; ++i)
                visit(items_[static_cast<size_t>(n.first + i)]);
            continue;
        }
        float tl = 0, tr = 0;
        const float far = reach();
        const bool hitL = Enter(nodes_[static_cast<size_t>(e.node + 1)], r, far, tl);
        const bool hitR = Enter(nodes_[static_cast<size_t>(n.first)], r, far, tr);
        // The nearer child goes on top.
        if (hitL && hitR) {
            if (tl < tr) {
                stack[top++] = {n.first, tr};
                stack[top++] = {e.node + 1, tl};
            } else {
                stack[top++] = {e.node + 1, tl};
                stack[top++] = {n.first, tr};
            }
        } else if (hitL) {
            stack[top++] = {e.node + 1, tl};
        } else if (hitR) {
            stack[top++] = {n.first, tr};
        }
    }
}

template <class Visit> void QueryTree::Box(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
    auto overlaps = [&](const Node& n) {
        bool o = true;
        for (int i = 0; i < 3; ++i)
            o &= n.lo[i] <= hi[i] && n.hi[i] >= lo[i];
        return o;
    };
    for (const Item& it : oversized_)
        if (overlaps(it.box)) visit(it);
    if (nodes_.empty()) return;
    std::array<int, kStackSize> stack;
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[static_cast<size_t>(stack[--top])];
        const int index = static_cast<int>(&n - nodes_.data());
        if (!overlaps(n)) continue;
        if (n.count > 0) {
            for (int i = 0; i < n.count; ++i)
                visit(items_[static_cast<size_t>(n.first + i)]);
            continue;
        }
        stack[top++] = n.first;
        stack[top++] = index + 1;
    }
}
