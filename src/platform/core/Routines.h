#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Coroutine.h"

class Behaviour;

// Identifies a started routine, for StopCoroutine.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

// Runs every routine of the process. A routine stops when its owner's object is destroyed or
// deactivated; disabling the owner does not stop it.
class Routines {
public:
    static RoutineId Start(Behaviour* owner, Coroutine routine);
    static void Stop(RoutineId id);
    static void StopAll(const Behaviour* owner);
    static bool IsRunning(RoutineId id);
    static int Count();

    // Frame loop side.
    static void ResumeFrame();
    static void ResumeEndOfFrame();
    static void Clear();

    struct Routine;

private:
    static RoutineId Launch(Behaviour* owner, Coroutine::Handle handle);
    static void Resume(Routine& r);
    static bool Ready(const Routine& r, bool endOfFramePhase);
    static void Sweep();
};
