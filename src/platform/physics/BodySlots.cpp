/*
 * Keeps the bodies' slots in one array and each body's slot_ equal to its index there. Leaving
 * only empties a slot; DropLeft and SortIfNeeded are what move slots, and both renumber the bodies
 * afterwards.
 */
#include "platform/physics/BodySlots.h"

#include <algorithm>

#include "platform/physics/Rigidbody.h"

void BodySlots::Add(const BodySlot& slot) {
    // A body no shallower than the last one keeps the order as it is.
    if (!slots_.empty() && slots_.back().depth > slot.depth) sorted_ = false;
    slot.rigidbody->slot_ = static_cast<int>(slots_.size());
    slots_.push_back(slot);
    ++live_;
}

void BodySlots::Leave(int index) {
    BodySlot& slot = (*this)[index];
    slot.rigidbody->slot_ = -1;
    slot.rigidbody = nullptr;
    slot.body = nullptr;
    left_ = true;
    --live_;
}

void BodySlots::DropLeft() {
    if (!left_) return;
    auto left = [](const BodySlot& s) { return !s.rigidbody; };
    const auto first = std::find_if(slots_.begin(), slots_.end(), left);
    const size_t from = static_cast<size_t>(first - slots_.begin());
    slots_.erase(std::remove_if(first, slots_.end(), left), slots_.end());
    // Slots before the first emptied one have not moved. With the second of three emptied, only
    // the third body changes, from 2 to 1.
    Renumber(from);
    left_ = false;
}

void BodySlots::SortIfNeeded() {
    if (sorted_) return;
    // Stable, so bodies of equal depth keep their order.
    std::stable_sort(slots_.begin(), slots_.end(),
                     [](const BodySlot& a, const BodySlot& b) { return a.depth < b.depth; });
    Renumber(0);
    sorted_ = true;
}

void BodySlots::Renumber(size_t from) {
    for (size_t i = from; i < slots_.size(); ++i)
        if (slots_[i].rigidbody) slots_[i].rigidbody->slot_ = static_cast<int>(i);
}
