#pragma once
#include <functional>

// Class-wide fields live as long as the process, as the game expects. Every class that has them
// registers a reset here so that each test can start from a fresh process state.
class StaticState {
public:
    static bool Register(std::function<void()> reset);
    static void ResetAll();
};
