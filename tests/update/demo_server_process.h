// Runs the demo operator server as a child process on a free loopback port
// for the length of one test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace vostra::test {

class DemoServerProcess {
public:
    // Starts the server with the given options plus "--port 0" and waits
    // for its first line; false when it did not come up within 10 s.
    bool Start(const std::vector<std::string>& options) {
        std::vector<std::string> args = {VOSTRA_DEMO_SERVER_BIN, "--port", "0"};
        args.insert(args.end(), options.begin(), options.end());
        process_ = std::make_unique<ChildProcess>(args[0], args);
        const std::string prefix = "listening on ";
        const std::string line = process_->WaitLine(prefix, 10000);
        if (line.empty()) {
            Stop();
            return false;
        }
        url_ = line.substr(prefix.size());
        return true;
    }

    // Asks it to stop (SIGTERM), as a user's Ctrl+C would; ends it for good
    // when it has not left within 5 s.
    void Stop() {
        if (process_ != nullptr) process_->Stop(5000);
        process_.reset();
    }

    // "http://127.0.0.1:<port>"
    const std::string& url() const { return url_; }
    pid_t pid() const { return process_ != nullptr ? process_->Pid() : -1; }

private:
    std::unique_ptr<ChildProcess> process_;
    std::string url_;
};

}  // namespace vostra::test
