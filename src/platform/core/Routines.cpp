/*
 * Drives coroutines from one process-wide list. Start runs a routine at once up to its first wait;
 * later ResumeFrame and ResumeEndOfFrame walk the list, and Ready tests the wait the coroutine
 * left in its promise. Stop and StopAll only set a flag, and Sweep frees flagged routines after
 * the pass, so a routine may stop itself or others while the list is being walked.
 */
#include "platform/core/Routines.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"

// Owns its coroutine frame: a routine left in the list when the process ends (a scene torn down
// after the last frame) is freed with the list.
struct Routines::Routine {
    Routine() = default;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    uint64_t id;
    Behaviour* owner;
    // Tells whether owner may still be dereferenced; the raw pointer alone cannot.
    std::shared_ptr<Object::Life> ownerLife;
    Coroutine::Handle handle;
    int waitFrame = 0;
    // True if the last resume happened in the end-of-frame pass, so a new EndOfFrame wait must
    // hold until the next frame.
    bool waitSetInEndPhase = false;
    bool running = false;
    bool stopped = false;
};

namespace {
struct RoutineState {
    std::vector<std::unique_ptr<Routines::Routine>> list;
    uint64_t nextId = 1;
    bool inEndPhase = false;
};
} // namespace

static RoutineState& S() {
    static RoutineState s;
    return s;
}

namespace {
const bool registered = StaticState::Register([] { Routines::Clear(); });
}

RoutineId Routines::Start(Behaviour* owner, Coroutine routine) {
    // Release hands over the frame, so a path that does not launch it must destroy it.
    Coroutine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->alive() || !owner->gameObject()->activeInHierarchy()) {
        // A routine cannot start on an inactive object.
        h.destroy();
        return {};
    }
    return Launch(owner, h);
}

RoutineId Routines::Launch(Behaviour* owner, Coroutine::Handle handle) {
    auto r = std::make_unique<Routine>();
    r->id = S().nextId++;
    r->owner = owner;
    r->ownerLife = owner->life();
    r->handle = handle;
    // Must be set before the first resume: a nested coroutine is started with this owner.
    handle.promise().owner = owner;
    // The heap address stays valid even if the routine starts others and the list reallocates.
    Routine* raw = r.get();
    S().list.push_back(std::move(r));
    Resume(*raw);
    return RoutineId{raw->id};
}

void Routines::Resume(Routine& r) {
    auto& p = r.handle.promise();
    p.wait = Coroutine::Wait::None;
    p.predicate = nullptr;
    // Keeps Ready from resuming and Sweep from freeing a frame that is still executing.
    r.running = true;
    r.handle.resume();
    r.running = false;
    // Recorded after the resume, so the new wait counts from this frame.
    r.waitFrame = Time::frameCount();
    r.waitSetInEndPhase = S().inEndPhase;
    if (r.handle.done()) r.stopped = true;
}

bool Routines::Ready(const Routine& r, bool endOfFramePhase) {
    if (r.stopped || r.running) return false;
    const auto& p = r.handle.promise();
    const bool laterFrame = r.waitFrame < Time::frameCount();
    switch (p.wait) {
    case Coroutine::Wait::EndOfFrame:
        // A wait set during the update pass ends in the same frame; one set in the end pass needs
        // a later frame.
        return endOfFramePhase && (laterFrame || !r.waitSetInEndPhase);
    case Coroutine::Wait::Child:
        // A parent sits before its child in the list, so it sees the child's end on the next frame
        // pass.
        return !endOfFramePhase && !IsRunning(RoutineId{p.childId});
    default:
        break;
    }
    // The remaining waits last at least until the next frame, even a wait of zero seconds.
    if (endOfFramePhase || !laterFrame) return false;
    switch (p.wait) {
    case Coroutine::Wait::Seconds:
        return Time::timeAsDouble() >= p.until;
    case Coroutine::Wait::SecondsRealtime:
        return Clock::Current().Now() >= p.until;
    case Coroutine::Wait::NextFrame:
        return true;
    case Coroutine::Wait::Until:
        return p.predicate && p.predicate();
    default:
        return false;
    }
}

// Takes Ready and Resume as pointers because they are private to Routines. The count is fixed at
// the start, so routines launched during the pass wait for the next one, and indexing survives a
// reallocation.
static void ResumePass(bool endPhase, bool (*ready)(const Routines::Routine&, bool),
                       void (*resume)(Routines::Routine&)) {
    auto& list = S().list;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Routines::Routine* r = list[i].get();
        if (r->stopped) continue;
        // The life token is tested first, because the owner may already be freed.
        if (!r->ownerLife->alive || !r->owner->gameObject()->activeInHierarchy()) {
            r->stopped = true;
            continue;
        }
        if (ready(*r, endPhase)) resume(*r);
    }
}

void Routines::ResumeFrame() {
    S().inEndPhase = false;
    ResumePass(false, &Routines::Ready, &Routines::Resume);
    Sweep();
}

void Routines::ResumeEndOfFrame() {
    // Resume copies this flag into each routine, so it must hold for the whole pass.
    S().inEndPhase = true;
    ResumePass(true, &Routines::Ready, &Routines::Resume);
    S().inEndPhase = false;
    Sweep();
}

void Routines::Sweep() {
    auto& list = S().list;
    auto dead = std::remove_if(list.begin(), list.end(),
                               [](const std::unique_ptr<Routine>& r) { return r->stopped && !r->running; });
    list.erase(dead, list.end());
}

void Routines::Stop(RoutineId id) {
    for (auto& r : S().list)
        if (r->id == id.value) r->stopped = true;
}

void Routines::StopAll(const Behaviour* owner) {
    for (auto& r : S().list)
        if (r->owner == owner) r->stopped = true;
}

// Unknown, finished or zero ids give false; real ids start at 1.
bool Routines::IsRunning(RoutineId id) {
    for (auto& r : S().list)
        if (r->id == id.value) return !r->stopped;
    return false;
}

int Routines::Count() {
    int n = 0;
    for (auto& r : S().list)
        n += r->stopped ? 0 : 1;
    return n;
}

// nextId is not reset, so an old id cannot match a routine started later.
void Routines::Clear() {
    S().list.clear();
    S().inEndPhase = false;
}

// Runs the child at once. If it has already finished or could not start, no wait is recorded;
// otherwise the parent waits on the child's id.
Coroutine::Awaiter Coroutine::promise_type::await_transform(Coroutine&& nested) {
    RoutineId child = Routines::Start(owner, std::move(nested));
    if (!Routines::IsRunning(child)) return {true};
    wait = Wait::Child;
    childId = child.value;
    return {};
}

void WaitForSeconds::Apply(Coroutine::promise_type& p) const {
    p.wait = Coroutine::Wait::Seconds;
    // The deadline is fixed at suspension: 2 seconds asked at time 10 resume on the first frame
    // pass at 12 or later.
    p.until = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::Apply(Coroutine::promise_type& p) const {
    p.wait = Coroutine::Wait::SecondsRealtime;
    p.until = Clock::Current().Now() + seconds;
}

void NextFrame::Apply(Coroutine::promise_type& p) const {
    p.wait = Coroutine::Wait::NextFrame;
}
void EndOfFrame::Apply(Coroutine::promise_type& p) const {
    p.wait = Coroutine::Wait::EndOfFrame;
}

void WaitUntil::Apply(Coroutine::promise_type& p) const {
    p.wait = Coroutine::Wait::Until;
    // Tested once per frame pass, from the next frame on.
    p.predicate = predicate;
}
