// A command that other programs run through the D-Bus session bus: the
// owner of a well-known name answers one method, without arguments, on one
// object. The newest owner takes the name over from an older one, so with
// several launchers running the command reaches the one started last.
// Without a session bus nothing happens, quietly.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vostra::platform {

struct BusCommandAddress {
    std::string bus_name;     // e.g. "example.orbix.Vostra"
    std::string object_path;  // e.g. "/example/orbix/Vostra"
    std::string interface;    // e.g. "example.orbix.Vostra.Launcher"
    std::string method;       // e.g. "BossKey"
};

class BusCommand {
public:
    // Asks for the name; `run` is called on the main loop for each call of
    // the method.
    BusCommand(BusCommandAddress address, std::function<void()> run);
    ~BusCommand();  // gives the name up
    BusCommand(const BusCommand&) = delete;
    BusCommand& operator=(const BusCommand&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace vostra::platform
