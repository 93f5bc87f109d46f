#include "platform/physics/QueryTree.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"

namespace {
constexpr int kLeafSize = 1;
// An item this many times wider than the typical one is kept out of the tree.
constexpr float kOversized = 8;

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
int BinOf(float c, float lo, float extent, int bins) {
    const double t = (static_cast<double>(c) - lo) / extent * bins;
    if (!(t > 0)) return 0;
    return t >= bins - 1 ? bins - 1 : static_cast<int>(t);
}

// A key that orders every float, NaN included, so that sorting never sees an inconsistent order.
float SortKey(float v) {
    return std::isnan(v) ? 0.0f : v;
}
} // namespace

void QueryTree::SetAsideOversized() {
    if (items_.size() < 16) return;
    widths_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        widths_[i] = Width(items_[i]);
    auto mid = widths_.begin() + static_cast<long>(widths_.size() / 2);
    std::nth_element(widths_.begin(), mid, widths_.end());
    const float limit = *mid * kOversized;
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
    item.layer = layer;
    item.trigger = trigger;
    btVector3 lo, hi;
    shape.getAabb(item.Pose(), lo, hi);
    SetBox(item.box, lo, hi);
    items_.push_back(item);
}

void QueryTree::Build() {
    nodes_.clear();
    SetAsideOversized();
    if (items_.empty()) return;
    centers_.resize(items_.size());
    order_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        centers_[i] = (Lo(items_[i]) + Hi(items_[i])) * 0.5f;
        order_[i] = static_cast<int>(i);
    }
    nodes_.reserve(items_.size() * 2);
    BuildRange(0, static_cast<int>(items_.size()), 0);
    // Store the items in tree order: those that lie together sit together in memory.
    sorted_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        sorted_[i] = items_[static_cast<size_t>(order_[i])];
    items_.swap(sorted_);
    builtArea_ = TotalArea();
}

bool QueryTree::Refit() {
    // Children come after their parent, so one pass backwards over the nodes, in memory order, meets
    // every child before its parent.
    for (size_t i = nodes_.size(); i-- > 0;) {
        Node& n = nodes_[i];
        if (n.count > 0)
            FitLeaf(n);
        else
            Union(n, nodes_[i + 1], nodes_[static_cast<size_t>(n.first)]);
    }
    for (Item& it : oversized_)
        Fit(it, it.box);
    // Moving things drift apart and their boxes overlap more; past twice the built area a ray
    // enters too many of them.
    return TotalArea() <= 2 * builtArea_ + 1e-3f;
}

void QueryTree::FitLeaf(Node& n) {
    Fit(items_[static_cast<size_t>(n.first)], n);
    // Only a leaf cut off at the walks' depth holds more than one item.
    for (int i = 1; i < n.count; ++i) {
        Item& it = items_[static_cast<size_t>(n.first + i)];
        Fit(it, it.box);
        Union(n, n, it.box);
    }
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

int QueryTree::SplitPoint(int begin, int end, const btVector3& clo, const btVector3& chi) {
    // Binned surface-area split: the cut that leaves the least box area times items on each side,
    // so that a ray enters as few boxes as possible. Falls back to the median when centres coincide.
    constexpr int kBins = 12;
    struct Bin {
        btVector3 lo{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT},
            hi{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
        int count = 0;
    };
    float bestCost = BT_LARGE_FLOAT;
    int bestAxis = -1, bestCut = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = chi[axis] - clo[axis];
        if (!(extent > 1e-6f) || !std::isfinite(extent)) continue;
        Bin bins[kBins];
        auto binOf = [&](int pos) {
            const float c = centers_[static_cast<size_t>(order_[static_cast<size_t>(pos)])][axis];
            return BinOf(c, clo[axis], extent, kBins);
        };
        for (int i = begin; i < end; ++i) {
            Bin& b = bins[binOf(i)];
            const Item& it = items_[static_cast<size_t>(order_[static_cast<size_t>(i)])];
            b.lo.setMin(Lo(it));
            b.hi.setMax(Hi(it));
            ++b.count;
        }
        // Areas of everything left of each cut, then right of it.
        float leftArea[kBins], rightArea[kBins];
        int leftCount[kBins], rightCount[kBins];
        Bin acc;
        for (int i = 0; i < kBins; ++i) {
            acc.lo.setMin(bins[i].lo);
            acc.hi.setMax(bins[i].hi);
            acc.count += bins[i].count;
            leftArea[i] = acc.count ? Area(acc.lo, acc.hi) : 0;
            leftCount[i] = acc.count;
        }
        acc = Bin();
        for (int i = kBins - 1; i >= 0; --i) {
            acc.lo.setMin(bins[i].lo);
            acc.hi.setMax(bins[i].hi);
            acc.count += bins[i].count;
            rightArea[i] = acc.count ? Area(acc.lo, acc.hi) : 0;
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
    if (bestAxis < 0) {
        const int mid = (begin + end) / 2;
        const int axis = (chi - clo).maxAxis();
        std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                         [&](int x, int y) {
                             return SortKey(centers_[static_cast<size_t>(x)][axis]) <
                                    SortKey(centers_[static_cast<size_t>(y)][axis]);
                         });
        return mid;
    }
    const float extent = chi[bestAxis] - clo[bestAxis];
    auto split = std::partition(order_.begin() + begin, order_.begin() + end, [&](int x) {
        return BinOf(centers_[static_cast<size_t>(x)][bestAxis], clo[bestAxis], extent, kBins) <= bestCut;
    });
    return static_cast<int>(split - order_.begin());
}

int QueryTree::BuildRange(int begin, int end, int depth) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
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
    BuildRange(begin, mid, depth + 1);
    node.first = BuildRange(mid, end, depth + 1);
    node.count = 0;
    nodes_[static_cast<size_t>(index)] = node;
    return index;
}
