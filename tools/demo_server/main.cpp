// vostra-demo-server: a small stand-in for the operator's web services, so
// that the launcher runs against something real on a developer's or a
// user's machine and in the tests. It prints "listening on <base URL>" as
// its first line and serves until SIGINT or SIGTERM.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "demo_options.h"
#include "client_signing.h"
#include "operator_site.h"
#include "published_client.h"
#include "stop_signal.h"

namespace {

using vostra::demo::DemoOptions;

void Announce(const DemoOptions& options, int port) {
    printf("listening on http://%s:%d\n", options.host.c_str(), port);
    fflush(stdout);
}

// Blocks the stop signals in every thread, so that main can wait for them.
sigset_t BlockStopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return set;
}

constexpr std::chrono::milliseconds kStartLimit{10000};
// How long a stopping server waits for its listener, which joins the
// handlers, before it leaves without them. Replies in flight end within it
// (the stall faults give up on the stop); a worker that waits on an idle
// keep-alive connection of a client would hold the stop for the
// keep-alive time, and is not waited for.
constexpr std::chrono::milliseconds kStopLimit{500};

// Polls `done` until it holds or `limit` passes; whether it held.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Joins the listener once it has left its loop; when it has not within the
// stop limit, the process ends without it, so a stop signal always ends
// the server.
void LeaveListener(std::thread& listener, const std::atomic<bool>& left,
                   const std::function<void()>& cleanup, int exit_code) {
    if (WaitFor([&left] { return left.load(); }, kStopLimit)) {
        listener.join();
        return;
    }
    cleanup();
    fflush(nullptr);
    _exit(exit_code);
}

// A port on which nothing listens: bound to find it free, then released.
int ClosedPort(const std::string& host) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
    socklen_t len = sizeof addr;
    int port = -1;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    if (fd >= 0) close(fd);
    return port;
}

// For --publish: a stamped copy of the launcher in a folder of its own,
// removed when the server ends.
class StampedRelease {
public:
    bool Make(DemoOptions& options) {
        char pattern[] = "/tmp/vostra-demo-release-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        folder_ = pattern;
        const std::string source = options.publish_from.empty() ? vostra::demo::LauncherBesideServer()
                                                                : options.publish_from;
        const std::string target = folder_ + "/vostra-launcher-" + options.publish_version;
        std::string error;
        if (!vostra::demo::StampClientCopy(source, target, options.publish_version, error)) {
            fprintf(stderr, "vostra-demo-server: --publish: %s\n", error.c_str());
            return false;
        }
        options.client_path = target;
        return true;
    }
    ~StampedRelease() { Remove(); }
    void Remove() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
        folder_.clear();
    }

private:
    std::string folder_;
};

// `cleanup` removes what the server made, for a leave without the listener.
int Serve(const DemoOptions& options, const sigset_t& stop_signals,
          const std::function<void()>& cleanup) {
    const auto client = vostra::demo::LoadPublishedClient(options.client_path);
    std::string signature;
    if (!client.path.empty() && !options.signing_key.empty()) {
        std::string error;
        using vostra::demo::Fault;
        signature = vostra::demo::SignClientFile(client.path, options.signing_key, error,
                                                 options.Has(Fault::kSignatureOtherFile));
        if (signature.empty()) fprintf(stderr, "vostra-demo-server: %s\n", error.c_str());
        signature = vostra::demo::SignatureBody(signature, options.Has(Fault::kSignatureRaw),
                                                options.Has(Fault::kSignatureTruncated),
                                                options.Has(Fault::kSignatureMalformed));
    }
    httplib::Server server;
    vostra::demo::RegisterVersionService(server, options, client);
    vostra::demo::RegisterClientDownload(server, options, client);
    vostra::demo::RegisterClientSignature(server, signature);
    vostra::demo::RegisterLoginPage(server, options);
    vostra::demo::RegisterNewsPage(server);
    vostra::demo::RegisterGamePage(server, options);
    vostra::demo::RegisterStaticFiles(server);
    vostra::demo::RegisterEventLog(server);
    vostra::demo::RegisterStatsPage(server);

    const int port = options.port == 0 ? server.bind_to_any_port(options.host)
                                       : (server.bind_to_port(options.host, options.port)
                                              ? options.port
                                              : -1);
    if (port <= 0) {
        fprintf(stderr, "vostra-demo-server: cannot listen on %s:%d\n", options.host.c_str(),
                options.port);
        return 1;
    }
    std::atomic<bool> listener_left{false};
    std::thread listener([&server, &listener_left] {
        server.listen_after_bind();
        listener_left = true;
    });
    // The library drops a stop() that comes before its accept loop has
    // begun, so the server is announced (and can be told to stop) only
    // once that loop runs.
    if (!WaitFor([&] { return server.is_running() || listener_left; }, kStartLimit) ||
        !server.is_running()) {
        fprintf(stderr, "vostra-demo-server: the listener did not start\n");
        server.stop();
        LeaveListener(listener, listener_left, cleanup, 1);
        return 1;
    }
    Announce(options, port);
    int sig = 0;
    sigwait(&stop_signals, &sig);
    vostra::demo::RequestStop();
    server.stop();
    LeaveListener(listener, listener_left, cleanup, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    DemoOptions options;
    options.signing_key = VOSTRA_DEMO_SIGNING_KEY;
    std::string error;
    if (!vostra::demo::ParseDemoOptions(argc, argv, options, error)) {
        fprintf(stderr, "vostra-demo-server: %s\n%s", error.c_str(),
                vostra::demo::DemoUsage().c_str());
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    const sigset_t stop_signals = BlockStopSignals();
    if (options.Has(vostra::demo::Fault::kUnreachable)) {
        const int port = ClosedPort(options.host);
        if (port <= 0) return 1;
        Announce(options, port);
        int sig = 0;
        sigwait(&stop_signals, &sig);
        return 0;
    }
    StampedRelease release;
    if (!options.publish_version.empty() && !release.Make(options)) return 1;
    return Serve(options, stop_signals, [&release] { release.Remove(); });
}
