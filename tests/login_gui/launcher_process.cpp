#include "launcher_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "support/wait_until.h"

namespace vostra::test {
namespace {

// A walk over every process in /proc is costly: a pause of this length
// between two.
constexpr int kProcWalkPauseMs = 50;

std::string EnvOr(const char* name, const char* fallback) {
    const char* v = getenv(name);
    return v != nullptr ? v : fallback;
}

// A file of /proc, whole; "" when it cannot be read. Plain reads: a
// process may end while its files are read, and the C++ streams throw on
// the error that gives.
std::string ReadProcFile(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(fd);
    return text;
}

// Parent of every process, from /proc.
std::map<pid_t, pid_t> ParentTable() {
    std::map<pid_t, pid_t> parents;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return parents;
    while (dirent* e = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(atoi(e->d_name));
        if (pid <= 0) continue;
        const std::string status = ReadProcFile(std::string("/proc/") + e->d_name + "/status");
        const size_t at = status.find("\nPPid:");
        if (at != std::string::npos) parents[pid] = static_cast<pid_t>(atoi(status.c_str() + at + 6));
    }
    closedir(proc);
    return parents;
}

std::set<pid_t> Descendants(pid_t root) {
    const auto parents = ParentTable();
    std::set<pid_t> found;
    bool grew = true;
    while (grew) {
        grew = false;
        for (const auto& [pid, parent] : parents) {
            if ((parent == root || found.count(parent) != 0) && found.insert(pid).second) grew = true;
        }
    }
    return found;
}

}  // namespace

std::vector<std::string> BareEnvironment(const std::string& home, const std::string& operator_url) {
    std::vector<std::string> env = {
        "PATH=" + EnvOr("PATH", "/usr/bin:/bin"),
        "HOME=" + home,
        "XDG_DATA_HOME=" + home + "/.local/share",
        "XDG_CACHE_HOME=" + home + "/.cache",
        "XDG_CONFIG_HOME=" + home + "/.config",
        "DISPLAY=" + EnvOr("DISPLAY", ""),
        "VOSTRA_OPERATOR_URL=" + operator_url,
        // The test machine is a container where WebKit's sandbox cannot
        // start; the pages are the local demo server's own.
        "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1",
        "ASAN_OPTIONS=" + EnvOr("ASAN_OPTIONS", "detect_leaks=0"),
    };
    // A font set-up of the test run's own: the window tests are run with
    // other fonts than the machine's, to see they depend on none.
    if (getenv("FONTCONFIG_FILE") != nullptr) env.push_back("FONTCONFIG_FILE=" + EnvOr("FONTCONFIG_FILE", ""));
    return env;
}

std::unique_ptr<ChildProcess> StartLauncher(const std::string& program, const std::string& home,
                                            const std::string& operator_url,
                                            std::vector<std::string> extra_env,
                                            std::vector<std::string> args) {
    static int started = 0;
    ChildOptions options;
    options.env = BareEnvironment(home, operator_url);
    options.env.insert(options.env.end(), extra_env.begin(), extra_env.end());
    options.bare = true;
    options.cwd = home;
    options.err_path = home + "/launcher-" + std::to_string(getpid()) + "-" +
                       std::to_string(++started) + ".err";
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<ChildProcess>(program, argv, options);
}

namespace {

// The game window process among this process's descendants: its pid and
// its command line after the program's path; pid -1 when none runs.
std::pair<pid_t, std::string> FindGameWindow() {
    for (pid_t p : Descendants(getpid())) {
        const std::string all = ReadProcFile("/proc/" + std::to_string(p) + "/cmdline");
        const size_t end0 = all.find('\0');
        if (end0 == std::string::npos) continue;
        std::string arg1 = all.substr(end0 + 1);
        if (!arg1.empty() && arg1.back() == '\0') arg1.pop_back();
        if (arg1.rfind("-frameWnd=", 0) == 0) return {p, arg1};
    }
    return {-1, ""};
}

std::pair<pid_t, std::string> WaitForGameWindow(int timeout_ms) {
    std::pair<pid_t, std::string> found{-1, ""};
    WaitUntil([&found] { return (found = FindGameWindow()).first > 0; }, timeout_ms, "", {}, kProcWalkPauseMs);
    return found;
}

}  // namespace

bool ProcessEnded(pid_t pid) {
    const std::string line = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
    if (line.empty()) return true;
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const size_t close = line.rfind(')');
    return close == std::string::npos || line.compare(close + 1, 2, " Z") == 0;
}

std::string WaitForGameWindowArgument(int timeout_ms) { return WaitForGameWindow(timeout_ms).second; }

pid_t WaitForGameWindowPid(int timeout_ms) { return WaitForGameWindow(timeout_ms).first; }

std::vector<pid_t> WaitForNoDescendants(pid_t keep, int timeout_ms) {
    return WaitForNoDescendants(std::vector<pid_t>{keep}, timeout_ms);
}

std::vector<pid_t> WaitForNoDescendants(const std::vector<pid_t>& keep, int timeout_ms) {
    const auto kept = [&keep](pid_t p) { return std::find(keep.begin(), keep.end(), p) != keep.end(); };
    std::vector<pid_t> left;
    WaitUntil(
        [&] {
            // Reap what ended, but never the processes we keep.
            for (pid_t p : Descendants(getpid())) {
                if (!kept(p)) waitpid(p, nullptr, WNOHANG);
            }
            left.clear();
            for (pid_t p : Descendants(getpid())) {
                if (!kept(p)) left.push_back(p);
            }
            return left.empty();
        },
        timeout_ms, "", {}, kProcWalkPauseMs);
    return left;
}

void KillDescendants(pid_t keep) {
    for (int round = 0; round < 5; ++round) {
        std::set<pid_t> all = Descendants(getpid());
        all.erase(keep);
        if (keep > 0) {
            for (pid_t p : Descendants(keep)) all.erase(p);
        }
        if (all.empty()) return;
        for (pid_t p : all) kill(p, SIGKILL);
        // Reap whatever ended (adopted orphans are our children now).
        WaitUntil(
            [&all] {
                for (pid_t p : all) waitpid(p, nullptr, WNOHANG);
                for (pid_t p : all) {
                    if (kill(p, 0) == 0) return false;
                }
                return true;
            },
            1000, "");
    }
}

}  // namespace vostra::test
