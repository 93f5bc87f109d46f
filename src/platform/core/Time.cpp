/*
 * Advances the game clocks once per frame from the measured delta, and resets them through the
 * StaticState registry.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/StaticState.h"

namespace {
// Clock reading that counts as zero for realtimeSinceStartup; Reset moves it to the current
// reading.
double startupOffset = 0;
const bool registered = StaticState::Register([] { Time::Reset(); });
} // namespace

float Time::realtimeSinceStartup() {
    return static_cast<float>(Clock::Current().Now() - startupOffset);
}

void Time::BeginFrame(double unscaledDelta) {
    // A long frame is cut for both clocks: with the defaults, 1 s counts as 1/3 s, and at
    // `timeScale` 0.5 the scaled delta is 1/6 s.
    unscaledDelta = std::clamp(unscaledDelta, 0.0, static_cast<double>(maximumDeltaTime));
    unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
    deltaTime_ = static_cast<float>(unscaledDelta * timeScale);
    time_ += unscaledDelta * timeScale;
    unscaledTime_ += unscaledDelta;
    ++frameCount_;
}

void Time::Reset() {
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = 0;
    frameCount_ = 0;
    inStep_ = false;
    startupOffset = Clock::Current().Now();
}
