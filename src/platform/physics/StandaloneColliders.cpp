#include "platform/physics/StandaloneColliders.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace {
// How many entries ahead a pass over the resting list asks for their objects' memory.
constexpr size_t kAhead = 8;

// The last one takes the place of the one at `index`: removing one of thousands costs no more
// than removing the last.
template <class T> void TakeOut(std::vector<T>& list, size_t index) {
    list[index] = list.back();
    list.pop_back();
}
} // namespace

bool StandaloneColliders::NeedsRebuild(const Collider& c) {
    return c.gameObject()->layer != c.builtLayer_ || c.transform()->parent() != c.builtParent_;
}

bool StandaloneColliders::Awake(const Collider& c) {
    return c.body_ || c.moves_;
}

void StandaloneColliders::Add(Collider& c) {
    std::vector<Collider*>& list = Awake(c) ? awake_ : resting_;
    c.standaloneIndex_ = static_cast<int>(list.size());
    list.push_back(&c);
    if (Awake(c)) return;
    restingLayers_.push_back({c.gameObject(), c.builtLayer_});
    c.transform()->Watch();
}

void StandaloneColliders::Remove(Collider& c) {
    std::vector<Collider*>& list = Awake(c) ? awake_ : resting_;
    const size_t index = static_cast<size_t>(c.standaloneIndex_);
    TakeOut(list, index);
    if (index < list.size()) list[index]->standaloneIndex_ = static_cast<int>(index);
    c.standaloneIndex_ = -1;
    if (&list == &awake_) return;
    TakeOut(restingLayers_, index);
    c.transform()->Unwatch();
}

void StandaloneColliders::GatherRebuilds(std::vector<Collider*>& out) const {
    for (Collider* c : awake_)
        if (NeedsRebuild(*c)) out.push_back(c);
    // A new parent touches the transform, so it shows as a move.
    if (RestingMayHaveMoved()) {
        for (Collider* c : resting_)
            if (NeedsRebuild(*c)) out.push_back(c);
        return;
    }
    for (size_t i = 0; i < restingLayers_.size(); ++i) {
        if (i + kAhead < restingLayers_.size()) __builtin_prefetch(restingLayers_[i + kAhead].object);
        if (restingLayers_[i].object->layer != restingLayers_[i].builtLayer) out.push_back(resting_[i]);
    }
}

bool StandaloneColliders::RestingMayHaveMoved() const {
    return Transform::watchedChangeClock() > restingSyncedAt_;
}

void StandaloneColliders::MarkRestingSynced() {
    restingSyncedAt_ = Transform::changeClock();
}
