// A child process a test forked, waited for with a bound: a child that hangs fails the test
// that waits for it, with a message, instead of holding up the whole run.
//
//   Waiting     CHILD_SECONDS, waitForChild
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace bevel {

// Long enough for any child of the tests on a starved machine, well within a test's timeout.
constexpr double CHILD_SECONDS = 60;

// Waits up to `seconds` for the child to end and returns its waitpid status. A child still
// running then is killed (its status says SIGKILL) and the test fails, saying so.
inline int waitForChild(pid_t child, double seconds = CHILD_SECONDS) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return status;
        if (done < 0 && errno != EINTR) {
            ADD_FAILURE() << "cannot wait for child " << child << ": " << std::strerror(errno);
            return status;
        }
        if (std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);  // a killed child ends at once
    ADD_FAILURE() << "child " << child << " did not end within " << seconds << " s and was killed";
    return status;
}

}  // namespace bevel
