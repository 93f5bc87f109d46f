#pragma once
#include <string>

// A private X server for the window tests, started once per test program and stopped at its end.
// Tests call Available() and skip with reason() when it could not start.
class XvfbServer {
public:
    static bool Available();
    static const std::string& reason();
};
