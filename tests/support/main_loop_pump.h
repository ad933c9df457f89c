// Runs the GLib main loop of a test process while it waits, so that its
// own windows answer (a frame's messages, a web view's loads).
#pragma once

#include <glib.h>

#include <functional>
#include <string>

#include "support/wait_until.h"

namespace vostra::test {

// Until `done` holds or timeout_ms pass, dispatching the default main
// context's events in between; whether it held. A non-empty `what` makes
// a time-out a test failure that names it.
inline bool Pump(const std::function<bool()>& done, int timeout_ms = 20000,
                 const std::string& what = "") {
    return WaitUntil(done, timeout_ms, what, [] {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    });
}

}  // namespace vostra::test
