// Every program a test starts runs as a ChildProcess: in a process group
// of its own, killed by the kernel when the test process dies
// (PR_SET_PDEATHSIG), and on teardown its whole group is ended and reaped.
// So a test ends exactly what it started, never a process of the user's
// that merely has the same name, and a test killed on a time-out leaves
// nothing running.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vostra::test {

struct ChildOptions {
    // "NAME=value" entries; on top of the test's own environment (replacing
    // entries of the same name), or the whole environment when `bare`.
    std::vector<std::string> env;
    bool bare = false;
    std::string cwd;       // "" keeps the test's
    std::string err_path;  // standard error into this file; "" keeps it in a file of our own
    bool input = false;    // a pipe to its standard input, for Send()
    // false: what the child started and left behind runs on once the child
    // has ended by itself (a hand-over that the test waits for with
    // WaitForOrphan); its group is still ended when the child must be
    // stopped.
    bool end_group = true;
};

class ChildProcess {
public:
    // Runs `program` with exactly `argv` (argv[0] included, as `exec -a`
    // would). Started() tells whether it could be started.
    ChildProcess(const std::string& program, const std::vector<std::string>& argv,
                 ChildOptions options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_started; }
    // Its pid (also its process group's id); -1 once it has been reaped.
    pid_t Pid() const { return m_pid; }
    bool Running();
    // Waits up to timeout_ms for it to end: its exit code (128 + the
    // signal when a signal ended it), or -1 on time-out.
    int Wait(int timeout_ms);
    // SIGTERM, up to grace_ms for it to end, then SIGKILL; then the rest of
    // its group is ended too. Its exit code as Wait() gives it.
    int Stop(int grace_ms = 3000);
    // The exit code once it has ended and been reaped, else -1.
    int ExitCode() const { return m_exit; }

    // What it wrote on standard output / standard error so far.
    const std::string& Out();
    std::string Err() const;
    // The next line of standard output that starts with `prefix`, waiting
    // up to timeout_ms; "" on time-out or when the output ended. Lines
    // passed over are kept in Seen().
    std::string WaitLine(const std::string& prefix, int timeout_ms = 8000);
    const std::vector<std::string>& Seen() const { return m_seen; }
    // Writes a line to its standard input (ChildOptions::input).
    void Send(const std::string& line);
    void CloseInput();

private:
    void Drain();
    void Reap(int status);
    void EndGroup();

    pid_t m_pid = -1;
    pid_t m_group = -1;
    bool m_started = false;
    int m_exit = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_out_text;
    size_t m_line_start = 0;  // where the next unread line of m_out_text begins
    std::vector<std::string> m_seen;
    std::string m_err_path;
    bool m_own_err_file = false;
    bool m_end_group = true;
};

struct ChildResult {
    int exit_code = -1;  // -1: killed on time-out or not started
    std::string out;
    std::string err;
};

// Runs `program` with exactly `argv` and extra environment entries on top
// of ours; waits at most timeout_ms, then ends it and its group.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& argv,
                     const std::vector<std::string>& env = {}, int timeout_ms = 20000);

// Makes this process adopt orphaned descendants.
void BecomeSubreaper();

// Waits for one adopted orphan to end (killing it after timeout_ms); returns
// its exit code, or -1 when none turned up or it had to be killed.
int WaitForOrphan(int timeout_ms);

}  // namespace vostra::test
