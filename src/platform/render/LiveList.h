#pragma once
#include <vector>

// The live components of one kind, with O(1) removal: each item keeps its own slot number
// (a member `liveSlot_`, starting at -1, that the item's class lets LiveList reach).
template <class T> class LiveList {
public:
    void Add(T* item) {
        if (item->liveSlot_ >= 0) return;
        item->liveSlot_ = static_cast<int>(items_.size());
        items_.push_back(item);
    }
    void Remove(T* item) {
        const int slot = item->liveSlot_;
        if (slot < 0) return;
        T* last = items_.back();
        items_[static_cast<size_t>(slot)] = last;
        last->liveSlot_ = slot;
        items_.pop_back();
        item->liveSlot_ = -1;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};
