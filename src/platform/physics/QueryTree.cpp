#include "platform/physics/QueryTree.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/physics/Collider.h"

namespace {
constexpr int kLeafSize = 1;
// An item this many times wider than the typical one is kept out of the tree.
constexpr float kOversized = 8;
constexpr float kOversizedShare = 0.25f;

btVector3 Lo(const QueryTree::Item& it) {
    return {it.box.lo[0], it.box.lo[1], it.box.lo[2]};
}
btVector3 Hi(const QueryTree::Item& it) {
    return {it.box.hi[0], it.box.hi[1], it.box.hi[2]};
}
// A box that is not finite counts as endlessly wide.
float Width(const QueryTree::Item& it) {
    const float w = (Hi(it) - Lo(it)).length();
    return std::isnan(w) ? INFINITY : w;
}

// The bin of a centre, in double so that no box far out (or not finite) overflows the sum, and
// clamped, so that whatever the colliders hold the index stays inside the bins.
int BinOf(float c, float lo, double binsPerUnit, int bins) {
    const double t = (static_cast<double>(c) - lo) * binsPerUnit;
    if (!(t > 0)) return 0;
    return t >= bins - 1 ? bins - 1 : static_cast<int>(t);
}

// A key that orders every float, NaN included, so that sorting never sees an inconsistent order.
float SortKey(float v) {
    return std::isnan(v) ? 0.0f : v;
}
} // namespace

float QueryTree::SetWidth() const {
    btVector3 lo = Lo(items_[0]), hi = Hi(items_[0]);
    for (const Item& it : items_) {
        lo.setMin(Lo(it));
        hi.setMax(Hi(it));
    }
    const float w = (hi - lo).length();
    return std::isfinite(w) ? w : 0.0f;
}

void QueryTree::SetAsideOversized() {
    if (items_.size() < 16) return;
    widths_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        widths_[i] = Width(items_[i]);
    auto mid = widths_.begin() + static_cast<long>(widths_.size() / 2);
    std::nth_element(widths_.begin(), mid, widths_.end());
    // Many small pieces (street furniture) pull the median down far enough to set aside whole
    // buildings and pavements, which every query would then test one by one: only what spans a
    // good part of the whole set counts as oversized.
    const float limit = std::max(*mid * kOversized, SetWidth() * kOversizedShare);
    auto keep =
        std::partition(items_.begin(), items_.end(), [&](const Item& it) { return Width(it) <= limit; });
    oversized_.assign(keep, items_.end());
    items_.erase(keep, items_.end());
}

void QueryTree::Add(Collider& c, const btCollisionShape& shape, int layer, bool trigger) {
    Item item{};
    item.shape = &shape;
    item.collider = &c;
    c.BulletPoseSources(item.worldPose, item.localPose);
    item.half[0] = -1;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3& half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        for (int k = 0; k < 3; ++k)
            item.half[k] = half[k];
    }
    item.layer = layer;
    item.trigger = trigger;
    btVector3 lo, hi;
    shape.getAabb(item.Pose(), lo, hi);
    SetBox(item.box, lo, hi);
    items_.push_back(item);
}

void QueryTree::Build() {
    nodes_.clear();
    parent_.clear();
    SetAsideOversized();
    staleList_.clear();
    inner_.clear();
    if (items_.empty()) {
        stale_.clear();
        leafOf_.clear();
        return;
    }
    centers_.resize(items_.size());
    order_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        centers_[i] = (Lo(items_[i]) + Hi(items_[i])) * 0.5f;
        order_[i] = static_cast<int>(i);
    }
    nodes_.reserve(items_.size() * 2);
    parent_.reserve(items_.size() * 2);
    BuildRange(0, static_cast<int>(items_.size()), 0, -1);
    // Store the items in tree order: those that lie together sit together in memory.
    sorted_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        sorted_[i] = items_[static_cast<size_t>(order_[i])];
    items_.swap(sorted_);
    leafOf_.resize(items_.size());
    for (size_t n = nodes_.size(); n-- > 0;) {
        if (nodes_[n].count == 0) inner_.push_back(static_cast<int32_t>(n));
        for (int i = 0; i < nodes_[n].count; ++i)
            leafOf_[static_cast<size_t>(nodes_[n].first + i)] = static_cast<int32_t>(n);
    }
    stale_.assign(nodes_.size(), 0);
    builtArea_ = TotalArea();
    area_ = builtArea_;
}

void QueryTree::Move(int slot) {
    const size_t s = static_cast<size_t>(slot);
    if (s >= items_.size()) {
        Item& it = oversized_[s - items_.size()];
        Fit(it, it.box);
        return;
    }
    const size_t leaf = static_cast<size_t>(leafOf_[s]);
    Node& n = nodes_[leaf];
    const float before = Area(n);
    if (n.count == 1) {
        Fit(items_[s], n);
    } else {
        // Only a leaf cut off at the walks' depth holds more than one item; it keeps each one's box.
        Fit(items_[s], items_[s].box);
        n.lo[0] = n.lo[1] = n.lo[2] = BT_LARGE_FLOAT;
        n.hi[0] = n.hi[1] = n.hi[2] = -BT_LARGE_FLOAT;
        for (int i = 0; i < n.count; ++i)
            Union(n, n, items_[static_cast<size_t>(n.first + i)].box);
    }
    area_ += Area(n) - before;
    MarkStale(parent_[leaf]);
}

void QueryTree::MarkStale(int node) {
    // Stops at the first stale ancestor: everything above it is marked already.
    for (; node >= 0 && !stale_[static_cast<size_t>(node)]; node = parent_[static_cast<size_t>(node)]) {
        stale_[static_cast<size_t>(node)] = 1;
        staleList_.push_back(node);
    }
}

void QueryTree::RefitInner(int node) {
    Node& n = nodes_[static_cast<size_t>(node)];
    const float before = Area(n);
    Union(n, nodes_[static_cast<size_t>(node + 1)], nodes_[static_cast<size_t>(n.first)]);
    area_ += Area(n) - before;
    stale_[static_cast<size_t>(node)] = 0;
}

bool QueryTree::Refresh() {
    // Children come after their parent, so going from the last node to the first meets every child
    // before its parent. When most of the tree moved, all inner nodes are refitted in that order;
    // when only a few things moved, just the stale ones, sorted.
    if (staleList_.size() * 4 > inner_.size()) {
        for (const int32_t node : inner_)
            RefitInner(node);
    } else if (!staleList_.empty()) {
        std::sort(staleList_.begin(), staleList_.end(), std::greater<>());
        for (const int32_t node : staleList_)
            RefitInner(node);
    }
    staleList_.clear();
    // Moving things drift apart and their boxes overlap more; past twice the built area a ray
    // enters too many of them.
    return area_ <= 2.0 * builtArea_ + 1e-3;
}

float QueryTree::TotalArea() const {
    // Four sums side by side: one running sum would wait on every add before it.
    float sum[4] = {0, 0, 0, 0};
    size_t i = 0;
    for (; i + 4 <= nodes_.size(); i += 4)
        for (size_t k = 0; k < 4; ++k)
            sum[k] += Area(nodes_[i + k]);
    for (; i < nodes_.size(); ++i)
        sum[0] += Area(nodes_[i]);
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

float QueryTree::Area(const btVector3& lo, const btVector3& hi) {
    const btVector3 d = hi - lo;
    return d.x() * d.y() + d.y() * d.z() + d.z() * d.x();
}

int QueryTree::MedianSplit(int begin, int end, const btVector3& clo, const btVector3& chi) {
    const int mid = (begin + end) / 2;
    const int axis = (chi - clo).maxAxis();
    std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end, [&](int x, int y) {
        return SortKey(centers_[static_cast<size_t>(x)][axis]) <
               SortKey(centers_[static_cast<size_t>(y)][axis]);
    });
    return mid;
}

int QueryTree::SplitPoint(int begin, int end, const btVector3& clo, const btVector3& chi) {
    // Binned surface-area split: the cut that leaves the least box area times items on each side,
    // so that a ray enters as few boxes as possible. Falls back to the median when centres coincide,
    // and takes it outright for a handful of items, where binning costs more than it saves: most
    // nodes are near the leaves, and the moving tree is built anew whenever it loosens.
    constexpr int kBins = 12;
    constexpr int kMedianBelow = 8;
    if (end - begin <= kMedianBelow) return MedianSplit(begin, end, clo, chi);
    // Plain float boxes: their min and max compile without branches, where btVector3's branch.
    struct Bin {
        Node box{{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT},
                 {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT},
                 0,
                 0};
        int count = 0;
        void Add(const Node& b, int n) {
            Union(box, box, b);
            count += n;
        }
    };
    float bestCost = BT_LARGE_FLOAT;
    int bestAxis = -1, bestCut = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = chi[axis] - clo[axis];
        if (!(extent > 1e-6f) || !std::isfinite(extent)) continue;
        const double binsPerUnit = kBins / static_cast<double>(extent);
        Bin bins[kBins];
        for (int i = begin; i < end; ++i) {
            const size_t item = static_cast<size_t>(order_[static_cast<size_t>(i)]);
            bins[BinOf(centers_[item][axis], clo[axis], binsPerUnit, kBins)].Add(items_[item].box, 1);
        }
        // Areas of everything left of each cut, then right of it.
        float leftArea[kBins], rightArea[kBins];
        int leftCount[kBins], rightCount[kBins];
        Bin acc;
        for (int i = 0; i < kBins; ++i) {
            acc.Add(bins[i].box, bins[i].count);
            leftArea[i] = acc.count ? Area(acc.box) : 0;
            leftCount[i] = acc.count;
        }
        acc = Bin();
        for (int i = kBins - 1; i >= 0; --i) {
            acc.Add(bins[i].box, bins[i].count);
            rightArea[i] = acc.count ? Area(acc.box) : 0;
            rightCount[i] = acc.count;
        }
        for (int cut = 0; cut < kBins - 1; ++cut) {
            if (leftCount[cut] == 0 || rightCount[cut + 1] == 0) continue;
            const float cost = leftArea[cut] * leftCount[cut] + rightArea[cut + 1] * rightCount[cut + 1];
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestCut = cut;
            }
        }
    }
    if (bestAxis < 0) return MedianSplit(begin, end, clo, chi);
    const double binsPerUnit = kBins / static_cast<double>(chi[bestAxis] - clo[bestAxis]);
    auto split = std::partition(order_.begin() + begin, order_.begin() + end, [&](int x) {
        return BinOf(centers_[static_cast<size_t>(x)][bestAxis], clo[bestAxis], binsPerUnit, kBins) <=
               bestCut;
    });
    return static_cast<int>(split - order_.begin());
}

int QueryTree::BuildRange(int begin, int end, int depth, int parent) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    parent_.push_back(parent);
    auto item = [&](int pos) -> const Item& {
        return items_[static_cast<size_t>(order_[static_cast<size_t>(pos)])];
    };
    auto center = [&](int pos) -> const btVector3& {
        return centers_[static_cast<size_t>(order_[static_cast<size_t>(pos)])];
    };
    btVector3 lo = Lo(item(begin)), hi = Hi(item(begin)), clo = center(begin), chi = clo;
    for (int i = begin + 1; i < end; ++i) {
        lo.setMin(Lo(item(i)));
        hi.setMax(Hi(item(i)));
        clo.setMin(center(i));
        chi.setMax(center(i));
    }
    Node node{};
    for (int k = 0; k < 3; ++k) {
        node.lo[k] = lo[k];
        node.hi[k] = hi[k];
    }
    // Past the depth the walks' stacks hold, the rest is one leaf: slower, never out of bounds.
    if (end - begin <= kLeafSize || depth >= kMaxDepth) {
        node.first = begin;
        node.count = end - begin;
        nodes_[static_cast<size_t>(index)] = node;
        return index;
    }
    const int mid = SplitPoint(begin, end, clo, chi);
    BuildRange(begin, mid, depth + 1, index);
    node.first = BuildRange(mid, end, depth + 1, index);
    node.count = 0;
    nodes_[static_cast<size_t>(index)] = node;
    return index;
}
