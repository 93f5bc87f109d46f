#pragma once
#include "platform/core/Clock.h"

class Thread {
public:
    // Sleeps on the installed clock (a manual clock just advances).
    static void Sleep(int milliseconds) { Clock::Current().Sleep(milliseconds / 1000.0); }
};
