/*
 * Starts one Xvfb server for the test program on the first call of Available and points DISPLAY
 * and SDL at it. The outcome is kept in a single static state: later calls answer from it, and the
 * global test environment takes the process id from it to stop the server at the end.
 */
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
struct ServerState {
    bool tried = false;
    bool up = false;
    pid_t pid = -1;
    std::string reason;
};

ServerState& S() {
    static ServerState s;
    return s;
}

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir =
            dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Xvfb picks a free display itself and writes its number to the pipe once it accepts clients.
void Start(ServerState& s) {
    if (!OnPath("Xvfb")) {
        s.reason = "Xvfb is not installed (scripts/install-deps installs it); window tests skipped";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        s.reason = "cannot create a pipe for Xvfb";
        return;
    }
    const pid_t parent = getpid();
    s.pid = fork();
    if (s.pid == 0) {
        close(fds[0]);
        // A test program that aborts never reaches the environment's teardown: the server goes
        // with it, and keeps none of the caller's output open meanwhile.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before the death signal was set, and then no signal would come.
        if (getppid() != parent) _exit(0);
        const int nothing = open("/dev/null", O_RDWR);
        if (nothing >= 0) {
            dup2(nothing, STDIN_FILENO);
            dup2(nothing, STDOUT_FILENO);
            close(nothing);
        }
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    // With this end left open here, the read below would never see the end of the pipe if the
    // server exits without a number.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // A child that gave no number keeps its pid in the state, so TearDown still stops and reaps
    // it.
    if (s.pid < 0 || number.empty()) {
        s.reason = "Xvfb did not start";
        return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    s.up = true;
}

class XvfbEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        ServerState& s = S();
        if (s.pid > 0) {
            kill(s.pid, SIGTERM);
            waitpid(s.pid, nullptr, 0);
            s.pid = -1;
        }
    }
};

// Registered during static initialisation, before the tests run; googletest owns and deletes the
// object.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);
} // namespace

bool XvfbServer::Available() {
    ServerState& s = S();
    if (!s.tried) {
        // Set before the attempt, so a failed start is not repeated and its reason stays.
        s.tried = true;
        Start(s);
    }
    return s.up;
}

const std::string& XvfbServer::reason() {
    return S().reason;
}
