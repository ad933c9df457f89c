// The launcher as a player starts it, for the window tests: a child in a
// bare environment (PATH, HOME, the XDG folders, DISPLAY and the operator's
// address; no locale, no session bus, no runtime folder), its standard
// output kept, and every process it leaves behind ended with the test.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/wait_until.h"

namespace vostra::test {

// Starts the launcher in the bare environment, in `home` as its working
// folder, its standard error kept in a file of `home`. `args` follow
// argv[0] (the program's path).
std::unique_ptr<ChildProcess> StartLauncher(const std::string& program, const std::string& home,
                                            const std::string& operator_url,
                                            std::vector<std::string> extra_env = {},
                                            std::vector<std::string> args = {});

// Ends every descendant of this process (adopted orphans included; the
// test process is a subreaper) except `keep`, and reaps them.
void KillDescendants(pid_t keep = -1);

// Waits until no descendant of this process but `keep` runs (orphans that
// ended are reaped); the pids still running after timeout_ms. The second
// form keeps several (the demo server and a tray of the test's own).
std::vector<pid_t> WaitForNoDescendants(pid_t keep, int timeout_ms);
std::vector<pid_t> WaitForNoDescendants(const std::vector<pid_t>& keep, int timeout_ms);

// The command line after the program's path of the game window process
// among this process's descendants ("-frameWnd=N -gameurl=URL"), waiting
// up to timeout_ms; "" when none started.
std::string WaitForGameWindowArgument(int timeout_ms);
// Its pid, -1 when none started.
pid_t WaitForGameWindowPid(int timeout_ms);

// Whether the process has ended: gone, or a zombie that its parent has not
// reaped yet.
bool ProcessEnded(pid_t pid);

// The bare environment the launcher gets.
std::vector<std::string> BareEnvironment(const std::string& home, const std::string& operator_url);

}  // namespace vostra::test
