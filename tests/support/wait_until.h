// The one way a test waits: for the final state it checks, with a limit,
// and a failure that names what never came.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace vostra::test {

// Calls `done` until it holds or timeout_ms pass, running `between` (for
// example a main loop's pending events) before each pause. On time-out it
// records a test failure "timed out waiting for <what>" unless `what` is
// empty (a wait whose failure the caller reports itself). Whether `done`
// held. `pause_ms` between tries: longer for a costly look (a walk over
// every window or every process).
inline bool WaitUntil(const std::function<bool()>& done, int timeout_ms, const std::string& what,
                      const std::function<void()>& between = {}, int pause_ms = 5) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (between) between();
        if (done()) return true;
        if (Clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    }
    if (!what.empty()) ADD_FAILURE() << "timed out after " << timeout_ms << " ms waiting for " << what;
    return false;
}

}  // namespace vostra::test
