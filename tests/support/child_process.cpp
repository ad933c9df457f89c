/*
 * Starts a test's programs as forked children, each leading its own process group, with standard
 * output in a non-blocking pipe, standard error in a file and, on request, a pipe to standard
 * input. The constructor builds the environment and argument arrays before forking; Running, Wait
 * and Stop poll waitpid and hand a finished child to Reap, which records its code and drains the
 * output left in the pipe. Out and WaitLine read the text that Drain collects, and WaitLine keeps
 * a cursor so each line is scanned once. EndGroup kills and reaps the whole group for Stop and the
 * destructor, while BecomeSubreaper and WaitForOrphan deal with descendants adopted after their
 * parent ends.
 */
#include "support/child_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/wait_until.h"

extern char** environ;

namespace vostra::test {
namespace {

// A normal exit gives its status; a signal gives 128 plus its number, so SIGKILL (9) gives 137;
// any other status gives -1.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Keeps the name with its '=', so "PATH=/bin" gives "PATH=". An entry with no '=' gives "",
// because npos + 1 wraps to 0.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

std::vector<std::string> EnvironmentFor(const ChildOptions& options) {
    if (options.bare) return options.env;
    std::vector<std::string> all;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        // An inherited entry is dropped when an extra entry has the same name; the extra entries
        // are then appended after all the inherited ones.
        for (const auto& extra : options.env) replaced = replaced || NameOf(extra) == NameOf(entry);
        if (!replaced) all.push_back(entry);
    }
    all.insert(all.end(), options.env.begin(), options.env.end());
    return all;
}

// The pointers point into `strings`, which must stay alive and unchanged until execve; the
// trailing nullptr ends the array as execve requires.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& argv,
                           ChildOptions options) {
    // Everything the child needs is made before the fork: between fork and
    // exec a threaded process may only make async-signal-safe calls.
    std::vector<std::string> env_strings = EnvironmentFor(options);
    std::vector<std::string> arg_strings = argv;
    std::vector<char*> envp = PointersTo(env_strings);
    std::vector<char*> args = PointersTo(arg_strings);

    m_err_path = options.err_path;
    if (m_err_path.empty()) {
        char pattern[] = "/tmp/vostra-child-err-XXXXXX";
        const int fd = mkstemp(pattern);
        // With no error file the object stays not started (m_started false).
        if (fd < 0) return;
        close(fd);
        m_err_path = pattern;
        m_own_err_file = true;
    }
    // O_CLOEXEC keeps these descriptors out of the program; dup2 gives the copies on 0, 1 and 2 no
    // close-on-exec flag, so only those survive execve.
    const int err_fd = open(m_err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int out[2] = {-1, -1}, in[2] = {-1, -1};
    if (err_fd < 0 || pipe2(out, O_CLOEXEC) != 0 || (options.input && pipe2(in, O_CLOEXEC) != 0)) {
        if (err_fd >= 0) close(err_fd);
        return;
    }
    // Room for a chatty child's output between two reads.
    fcntl(out[0], F_SETPIPE_SZ, 1 << 20);

    const pid_t parent = getpid();
    const char* cwd = options.cwd.empty() ? nullptr : options.cwd.c_str();
    const pid_t pid = fork();
    // Child side: only the prepared arrays and async-signal-safe calls are used from here on.
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);  // the test died before the line above
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        if (in[0] >= 0) dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err_fd, 2);
        // A failed chdir ends the child with 127, the same code as a failed execve.
        if (cwd != nullptr && chdir(cwd) != 0) _exit(127);
        execve(program.c_str(), args.data(), envp.data());
        _exit(127);
    }
    close(err_fd);
    close(out[1]);
    if (in[0] >= 0) close(in[0]);
    m_out = out[0];
    m_in = in[1];
    // When fork failed, m_started stays false; the read end kept in m_out is closed by the
    // destructor.
    if (pid < 0) return;
    setpgid(pid, pid);  // also from here, so no signal to the group can come too early
    // Non-blocking, so Drain's read returns -1 (EAGAIN) on an empty pipe instead of waiting.
    fcntl(m_out, F_SETFL, O_NONBLOCK);
    m_pid = m_group = pid;
    m_end_group = options.end_group;
    m_started = true;
}

// The output pipe stays open through EndGroup, whose Reap drains it, and is closed only
// afterwards.
ChildProcess::~ChildProcess() {
    if (m_in >= 0) close(m_in);
    EndGroup();
    if (m_out >= 0) close(m_out);
    if (m_own_err_file) unlink(m_err_path.c_str());
}

void ChildProcess::Reap(int status) {
    m_exit = ExitCodeOf(status);
    m_pid = -1;
    Drain();
}

bool ChildProcess::Running() {
    Drain();
    if (m_pid <= 0) return false;
    int status = 0;
    const pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
        Reap(status);
        return false;
    }
    // With ECHILD, m_exit stays -1.
    if (r < 0 && errno == ECHILD) {  // reaped elsewhere: ended, its code unknown
        m_pid = -1;
        return false;
    }
    return true;
}

int ChildProcess::Wait(int timeout_ms) {
    if (m_pid <= 0) return m_exit;
    WaitUntil([this] { return !Running(); }, timeout_ms, "");
    // -1 means the time ran out and the child still runs.
    return m_pid <= 0 ? m_exit : -1;
}

int ChildProcess::Stop(int grace_ms) {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // When it outlives the grace time, the whole group gets SIGKILL and the child is reaped
        // with a blocking waitpid.
        if (Wait(grace_ms) == -1) {
            kill(-m_group, SIGKILL);
            int status = 0;
            if (waitpid(m_pid, &status, 0) == m_pid) Reap(status);
        }
    }
    EndGroup();
    return m_exit;
}

void ChildProcess::EndGroup() {
    if (m_group <= 0) return;
    // With end_group false and the child already ended by itself, the group is left running; a
    // child still running has its group killed regardless.
    if (!m_end_group && m_pid <= 0) {
        m_group = -1;
        return;
    }
    kill(-m_group, SIGKILL);
    int status = 0;
    if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid) Reap(status);
    // The rest of the group: reaped here when this process adopted them
    // (a subreaper), by init otherwise; either way gone within a moment.
    WaitUntil(
        [this] {
            // Reaps every group member that is this process's own child, so none lingers as a
            // zombie that would keep kill() succeeding.
            while (waitpid(-m_group, nullptr, WNOHANG) > 0) {
            }
            // ESRCH means no process is left in the group; the check is repeated for up to 2000
            // ms.
            return kill(-m_group, 0) != 0 && errno == ESRCH;
        },
        2000, "");
    m_group = -1;
}

void ChildProcess::Drain() {
    char buf[8192];
    while (m_out >= 0) {
        const ssize_t n = read(m_out, buf, sizeof buf);
        if (n > 0) {
            m_out_text.append(buf, static_cast<size_t>(n));
        } else {
            // A read error other than EAGAIN also stops the loop but leaves the descriptor open.
            if (n == 0) {  // every writer closed it
                close(m_out);
                m_out = -1;
            }
            break;
        }
    }
}

const std::string& ChildProcess::Out() {
    Drain();
    return m_out_text;
}

// Reads the whole file again on each call.
std::string ChildProcess::Err() const {
    std::ifstream in(m_err_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ChildProcess::WaitLine(const std::string& prefix, int timeout_ms) {
    std::string found;
    const auto next_line = [this, &prefix, &found] {
        Drain();
        // A last line with no newline yet is left unread until more output arrives.
        for (size_t nl; (nl = m_out_text.find('\n', m_line_start)) != std::string::npos;) {
            std::string line = m_out_text.substr(m_line_start, nl - m_line_start);
            m_line_start = nl + 1;
            m_seen.push_back(line);
            if (line.rfind(prefix, 0) == 0) {
                found = line;
                return true;
            }
        }
        // True once the output has closed, so WaitUntil stops and "" is returned.
        return m_out < 0;  // the output ended
    };
    WaitUntil(next_line, timeout_ms, "");
    return found;
}

void ChildProcess::Send(const std::string& line) {
    const std::string text = line + "\n";
    if (m_in >= 0 && write(m_in, text.data(), text.size()) < 0) perror("child stdin");
}

void ChildProcess::CloseInput() {
    if (m_in >= 0) close(m_in);
    m_in = -1;
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& argv,
                     const std::vector<std::string>& env, int timeout_ms) {
    ChildResult result;
    ChildOptions options;
    options.env = env;
    // A child that ends by itself leaves its descendants running; only a timed-out one has its
    // group ended, through Stop.
    options.end_group = false;
    ChildProcess child(program, argv, options);
    if (!child.Started()) return result;
    const int code = child.Wait(timeout_ms);
    if (code == -1) child.Stop(0);
    result.out = child.Out();
    result.err = child.Err();
    // A signal's end counts as no exit code, as a time-out does.
    result.exit_code = code >= 128 ? -1 : code;
    return result;
}

void BecomeSubreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

namespace {

// The pids of this process's children, from /proc.
std::vector<pid_t> ChildPids() {
    std::vector<pid_t> pids;
    // Each thread's "children" file lists the children it forked, so reading every task's file
    // gives all of this process's children.
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return pids;
    while (dirent* t = readdir(tasks)) {
        if (t->d_name[0] == '.') continue;
        std::ifstream in(std::string("/proc/self/task/") + t->d_name + "/children");
        pid_t pid;
        while (in >> pid) pids.push_back(pid);
    }
    closedir(tasks);
    return pids;
}

}  // namespace

int WaitForOrphan(int timeout_ms) {
    int code = -1;
    const bool ended = WaitUntil(
        [&code] {
            int status = 0;
            // Reaps whichever child of this process ends first, not only adopted orphans; a
            // signal's end gives -1.
            if (waitpid(-1, &status, WNOHANG) <= 0) return false;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        },
        timeout_ms, "");
    if (ended) return code;
    // Still running: end it so the test leaves nothing behind.
    for (pid_t pid : ChildPids()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return -1;
}

}  // namespace vostra::test
