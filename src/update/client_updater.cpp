#include "update/client_updater.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "app/file_md5.h"
#include "app/file_version.h"
#include "update/client_signature.h"
#include "update/download_sink.h"
#include "update/version_reply.h"

namespace vostra {
namespace {

constexpr char kRunEnd[] = "=====================";

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Collects a reply body, keeping no more than the reply can hold.
class ReplyCollector final : public HttpReceiver {
public:
    explicit ReplyCollector(const UpdateRunLog& log) : m_log(log) {}

    bool OnHead(const HttpResponseHead& head) override {
        m_log.Write("Http QueryInfoStatusCode:" + std::to_string(head.status));
        return head.status < 400;
    }
    bool OnBody(const char* data, size_t size) override {
        const size_t room = kVersionReplyMaxBytes - m_strBody.size();
        m_strBody.append(data, size < room ? size : room);
        // Stop reading once the buffer is full: the rest is never used.
        return m_strBody.size() < kVersionReplyMaxBytes;
    }
    const std::string& body() const { return m_strBody; }

private:
    const UpdateRunLog& m_log;
    std::string m_strBody;
};

// Collects a signature body: its status line goes to the log, a body of
// more than a few kilobytes is no signature and is not read on.
class SignatureCollector final : public HttpReceiver {
public:
    explicit SignatureCollector(const UpdateRunLog& log) : m_log(log) {}

    bool OnHead(const HttpResponseHead& head) override {
        m_log.Write("Http QueryInfoStatusCode:" + std::to_string(head.status));
        m_bAnswered = head.status < 400;
        return m_bAnswered;
    }
    bool OnBody(const char* data, size_t size) override {
        m_strBody.append(data, size);
        return m_strBody.size() <= kMaxBody;
    }
    bool answered() const { return m_bAnswered; }
    const std::string& body() const { return m_strBody; }

private:
    static constexpr size_t kMaxBody = 4096;
    const UpdateRunLog& m_log;
    bool m_bAnswered = false;
    std::string m_strBody;
};

// "1.0.0.1" as numbers; nothing unless digits and dots.
std::optional<std::vector<long>> DottedNumbers(const std::string& text) {
    std::vector<long> parts(1, 0);
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c == '.') {
            parts.push_back(0);
        } else if (c >= '0' && c <= '9' && parts.back() < 100000000) {
            parts.back() = parts.back() * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    return parts;
}

// A candidate without a readable version counts as older than anything.
bool IsOlderVersion(const std::string& candidate, const std::string& running) {
    const auto a = DottedNumbers(candidate);
    const auto b = DottedNumbers(running);
    if (!a) return true;
    if (!b) return false;
    return *a < *b;
}

}  // namespace

std::string ApplicationNameOf(const std::string& own_path) {
    const std::string name = FileNameOf(own_path);
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
}

CClientUpdater::CClientUpdater(const UpdateContext& ctx, const std::string& temp_name,
                               const std::string& sub_folder)
    : m_ctx(ctx), m_log(UpdateRunLogPath(ctx.app_data_folder)) {
    const std::string cache_dir = ctx.app_data_folder + "/cache";
    if (access(cache_dir.c_str(), F_OK) != 0) mkdir(cache_dir.c_str(), 0700);
    m_strDownloadPath = cache_dir + temp_name;
    // A download left by an earlier run, complete or partial, is discarded.
    unlink(m_strDownloadPath.c_str());
    RemoveStaleParts(m_strDownloadPath);
    m_strInstalledPath = ctx.app_data_folder + sub_folder + FileNameOf(ctx.own_path);
    m_strSubFolder = sub_folder;
}

HttpGetOptions CClientUpdater::RequestOptions(long connect_timeout_ms) const {
    HttpGetOptions options;
    options.user_agent = ApplicationNameOf(m_ctx.own_path);
    options.connect_timeout_ms = connect_timeout_ms;
    options.stall_timeout_ms = m_ctx.stall_timeout_ms;
    options.stop_requested = m_ctx.stop_requested;
    return options;
}

bool CClientUpdater::CheckVersion(const std::string& base_url,
                                  const std::string& path_and_query,
                                  const std::string& version) {
    m_strQueryUrl = ComposeVersionQueryUrl(base_url, path_and_query, version);
    const std::string reply = FetchUrlText(m_strQueryUrl);
    m_log.Write("Server response check version msg:" + reply);
    if (!IsUpdateReply(reply)) {
        m_log.Write("Finish Update.");
        m_log.Write(kRunEnd);
        return false;
    }
    m_strReply = reply;
    return true;
}

std::string CClientUpdater::FetchUrlText(const std::string& url) {
    ReplyCollector collector(m_log);
    const HttpResult result =
        m_ctx.http->Get(url, RequestOptions(kVersionConnectTimeoutMs), collector);
    if (result.outcome == HttpOutcome::kFailed) {
        m_log.WriteException(result.error_text);
        return "";
    }
    // A stop means either an error status (no body was read) or a full
    // buffer; the collected body is right in both cases.
    return ReplyTextFromBody(collector.body());
}

void CClientUpdater::DownloadAndRun(const std::string& url) {
    m_log.Write("ExcuUpdate,URL=" + url);
    DownloadSink sink(m_log, PartPathFor(m_strDownloadPath), m_ctx.progress);
    const HttpResult result = m_ctx.http->Get(url, RequestOptions(0), sink);
    if (StopRequested()) {
        // The player is leaving: nothing of this run stays behind.
        sink.Discard();
        return;
    }
    if (result.outcome == HttpOutcome::kFailed || !sink.write_error().empty()) {
        sink.Discard();
        m_log.WriteException(result.outcome == HttpOutcome::kFailed ? result.error_text
                                                                    : sink.write_error());
        return;
    }
    if (!sink.complete()) {
        // An error status, a size already reached, a body that ended short
        // or a file that could not be created: nothing more to log.
        sink.Discard();
        return;
    }
    FinishDownload(sink, url);
}

std::string CClientUpdater::CheckSignature(const std::string& url, const std::string& path) {
    SignatureCollector collector(m_log);
    const HttpResult result =
        m_ctx.http->Get(SignatureUrlFor(url), RequestOptions(kVersionConnectTimeoutMs), collector);
    if (result.outcome == HttpOutcome::kFailed || !collector.answered()) return "missing";
    const auto signature = ParseDetachedSignature(collector.body());
    if (!signature) return "malformed";
    if (!VerifyFileSignature(path, *signature, m_ctx.update_keys)) return "does not match";
    if (IsOlderVersion(GetFileVersionString(path), GetFileVersionString(m_ctx.own_path))) {
        return "older version";
    }
    return "";
}

bool CClientUpdater::StopRequested() const {
    return m_ctx.stop_requested && m_ctx.stop_requested();
}

void CClientUpdater::FinishDownload(DownloadSink& sink, const std::string& url) {
    if (!m_ctx.update_keys.empty()) {
        // The client is checked where it was written, before it is renamed
        // into place, made executable or started.
        m_log.Write("Finish download,file size=" + std::to_string(sink.total()));
        std::string md5;
        ComputeFileMd5(sink.part_path(), md5);
        m_log.Write("Finish download,file md5=" + md5);
        const std::string refusal = CheckSignature(url, sink.part_path());
        if (!refusal.empty()) {
            sink.Discard();
            m_log.Write("Update refused: signature");
            m_log.Write(refusal);
            return;
        }
        if (StopRequested()) {
            sink.Discard();
            return;
        }
        const std::string error = sink.Publish(m_strDownloadPath);
        if (!error.empty()) {
            m_log.WriteException(error);
            return;
        }
        StartHandoff(m_strDownloadPath, m_strInstalledPath);
        return;
    }
    const std::string error = sink.Publish(m_strDownloadPath);
    if (!error.empty()) {
        m_log.WriteException(error);
        return;
    }
    m_log.Write("Finish download,file size=" + std::to_string(sink.total()));
    std::string md5;
    ComputeFileMd5(m_strDownloadPath, md5);
    m_log.Write("Finish download,file md5=" + md5);
    if (StopRequested()) {
        unlink(m_strDownloadPath.c_str());
        return;
    }
    StartHandoff(m_strDownloadPath, m_strInstalledPath);
}

bool CClientUpdater::StartHandoff(const std::string& download_path,
                                  const std::string& installed_path) {
    const std::string cmd_line = "-d " + installed_path;
    // Ending without a started client would leave the player with no
    // launcher at all (and again at every start); when the start fails the
    // launcher goes on running instead.
    if (!m_ctx.start_process(download_path, cmd_line)) return false;
    m_ctx.end_process();
    return true;
}

}  // namespace vostra
