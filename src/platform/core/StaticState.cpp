/*
 * Keeps one process-wide list of reset callbacks and runs them in registration order.
 */
#include "platform/core/StaticState.h"

#include <vector>

namespace {
// Function-local, so that registrations made during the static initialization of other files find
// the list already constructed.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

bool StaticState::Register(std::function<void()> reset) {
    resets().push_back(std::move(reset));
    return true;
}

void StaticState::ResetAll() {
    for (auto& r : resets())
        r();
}
