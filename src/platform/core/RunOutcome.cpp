/*
 * Keeps the latest reported outcome in one process-wide string, which a static state reset puts
 * back to "none".
 */
#include "platform/core/RunOutcome.h"

#include "platform/core/StaticState.h"

namespace {
std::string& Outcome() {
    static std::string outcome = "none";
    return outcome;
}
const bool registered = StaticState::Register([] { Outcome() = "none"; });
} // namespace

void RunOutcome::Report(std::string_view outcome) {
    Outcome() = outcome;
}

const std::string& RunOutcome::Get() {
    return Outcome();
}
