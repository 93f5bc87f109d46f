#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/StaticState.h"

// The live components of one kind, in the order they came live, for the systems that walk them.
// Each item keeps its own slot number (a member `liveSlot_`, starting at -1, that the item's class
// lets LiveList reach), so adding and removing cost O(1). A removed item leaves a hole that is
// closed once no walk is running, so a walk may enable and disable items as it goes; items added
// during a walk are first visited by the next one.
template <class T> class LiveList {
public:
    // The one list of T. Never destroyed: scenes torn down at exit still unregister their items.
    static LiveList& Get() {
        static LiveList* list = new LiveList;
        (void)registered_;
        return *list;
    }

    void Add(T* item) {
        if (item->liveSlot_ >= 0) return;
        item->liveSlot_ = static_cast<int>(items_.size());
        items_.push_back(item);
    }

    // Adds the item ahead of the first item that `before(item, other)` puts after it; not during a
    // walk.
    template <class Before> void Insert(T* item, Before before) {
        if (item->liveSlot_ >= 0) return;
        CloseHoles();
        size_t at = 0;
        while (at < items_.size() && !before(item, items_[at]))
            ++at;
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), item);
        for (size_t i = at; i < items_.size(); ++i)
            items_[i]->liveSlot_ = static_cast<int>(i);
    }

    void Remove(T* item) {
        const int slot = item->liveSlot_;
        if (slot < 0) return;
        items_[static_cast<size_t>(slot)] = nullptr;
        item->liveSlot_ = -1;
        holes_ = true;
    }

    // Calls visit(T&) for every item live when the walk starts and still live when its turn comes.
    template <class Visit> void ForEach(Visit&& visit) {
        Walk walk{*this};
        const size_t n = items_.size();
        for (size_t i = 0; i < n && i < items_.size(); ++i)
            if (T* item = items_[i]) visit(*item);
    }

    // Every item, without holes; during a walk of this list, holes show as null.
    const std::vector<T*>& items() {
        if (walks_ == 0) CloseHoles();
        return items_;
    }

    void Clear() {
        for (T* item : items_)
            if (item) item->liveSlot_ = -1;
        items_.clear();
        holes_ = false;
    }

private:
    struct Walk {
        explicit Walk(LiveList& l) : list(l) { ++list.walks_; }
        ~Walk() {
            if (--list.walks_ == 0) list.CloseHoles();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        LiveList& list;
    };

    void CloseHoles() {
        if (!holes_) return;
        size_t kept = 0;
        for (T* item : items_)
            if (item) {
                item->liveSlot_ = static_cast<int>(kept);
                items_[kept++] = item;
            }
        items_.resize(kept);
        holes_ = false;
    }

    static inline const bool registered_ = StaticState::Register([] { Get().Clear(); });

    std::vector<T*> items_;
    int walks_ = 0;
    bool holes_ = false;
};
