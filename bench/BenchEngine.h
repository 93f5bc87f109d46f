#pragma once
#include "app/EngineSetup.h"
#include "platform/core/Clock.h"
#include "platform/core/ManualClock.h"
#include "platform/core/StaticState.h"

// A fresh headless engine for one benchmark: statics reset, a manual clock of 0.02 s per frame.
// Everything is reset again when it goes out of scope.
class BenchEngine {
public:
    BenchEngine() {
        Clock::Install(&clock_);
        EngineSetup::Install(EngineSetup::Mode::Headless);
        StaticState::ResetAll();
    }
    ~BenchEngine() {
        StaticState::ResetAll();
        Clock::Install(nullptr);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

private:
    ManualClock clock_{0.02};
};
