/*
 * Keeps destruction requests with an absolute due time and carries them out in two passes: due
 * entries are first moved out of the queue, then destroyed. Nothing iterates over the shared queue
 * while objects are being destroyed.
 */
#include "platform/core/DestroyQueue.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"

namespace {
struct Entry {
    Ref<Object> target;
    double due;
};

std::vector<Entry>& queue() {
    static std::vector<Entry> q;
    return q;
}

const bool registered = StaticState::Register([] { DestroyQueue::Clear(); });
} // namespace

void DestroyQueue::Add(Object* obj, float delay) {
    // A negative delay counts as zero. At time 10 a delay of 2.5 is due at 12.5.
    queue().push_back({Ref<Object>(obj), Time::timeAsDouble() + (delay > 0 ? delay : 0)});
}

void DestroyQueue::ProcessDue() {
    auto& q = queue();
    if (q.empty()) return;
    const double now = Time::timeAsDouble();
    // Destroying may queue more requests; those wait for the next frame.
    std::vector<Entry> due;
    for (size_t i = 0; i < q.size();) {
        if (q[i].due <= now) {
            due.push_back(std::move(q[i]));
            // The last entry fills the gap and i stays put, so that entry is tested next. This
            // changes the order: A, B, C all due are destroyed as A, C, B.
            q[i] = std::move(q.back());
            q.pop_back();
        } else {
            ++i;
        }
    }
    for (Entry& e : due) {
        Object* o = e.target.get();
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            go->DestroyNow();
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            if (c->gameObject()) c->gameObject()->DestroyComponentNow(c);
        }
    }
}

void DestroyQueue::Clear() {
    queue().clear();
}
int DestroyQueue::pending() {
    return static_cast<int>(queue().size());
}
