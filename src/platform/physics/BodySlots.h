#pragma once
#include <vector>

#include "platform/physics/BodySlot.h"

// The world's bodies, one slot each, in sync order: parents before their children, so that a child
// writes its pose after them. A body that leaves keeps its slot, emptied (and its depth, so the
// order stays sorted), until the next sync drops it: indices hold through a step.
class BodySlots {
public:
    // Appends the slot and tells its body its index.
    void Add(const BodySlot& slot);
    // Empties the body's slot.
    void Leave(int index);
    // Drops the emptied slots, keeping the order of the rest.
    void DropLeft();
    // A body's depth changed: the order is restored by SortIfNeeded.
    void DepthChanged() { sorted_ = false; }
    void SortIfNeeded();

    BodySlot& operator[](int index) { return slots_[static_cast<size_t>(index)]; }
    size_t size() const { return slots_.size(); }
    int live() const { return live_; }
    std::vector<BodySlot>& all() { return slots_; }
    const std::vector<BodySlot>& all() const { return slots_; }
    std::vector<BodySlot>::iterator begin() { return slots_.begin(); }
    std::vector<BodySlot>::iterator end() { return slots_.end(); }
    std::vector<BodySlot>::const_iterator begin() const { return slots_.begin(); }
    std::vector<BodySlot>::const_iterator end() const { return slots_.end(); }

private:
    void Renumber(size_t from);

    std::vector<BodySlot> slots_;
    int live_ = 0;
    bool left_ = false;
    bool sorted_ = true;
};
