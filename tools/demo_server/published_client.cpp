/*
 * Reads the client the demo operator has published and decides when it is newer than a caller's.
 * LoadPublishedClient turns a file into a PublishedClient, IsNewerVersion compares its version
 * text with the caller's through ParseDotted, StampClientCopy makes a copy carrying a chosen
 * version, and LauncherBesideServer finds the launcher from this process's own executable path.
 */
#include "published_client.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "app/file_version.h"
#include "app/version_record.h"

namespace vostra::demo {
namespace {

// "1.0.0.1" as {1, 0, 0, 1}; nullopt unless it is digits and dots only.
std::optional<std::vector<long>> ParseDotted(const std::string& text) {
    std::vector<long> parts;
    long value = 0;
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Checked before multiplying, so a part tops out at 1000000009 and a longer run of
            // digits is refused instead of growing further.
            if (value > 100000000) return std::nullopt;
            value = value * 10 + (c - '0');
            digits = true;
        } else if (c == '.' && digits) {
            parts.push_back(value);
            value = 0;
            digits = false;
        } else {
            return std::nullopt;
        }
    }
    // Empty text or a trailing dot ("1.") leaves no digits pending here; a doubled dot ("1..2")
    // was already refused by the else branch.
    if (!digits) return std::nullopt;
    parts.push_back(value);
    return parts;
}

}  // namespace

PublishedClient LoadPublishedClient(const std::string& path) {
    PublishedClient client;
    struct stat st {};
    // Any of these failures returns the default client, whose empty path means nothing is
    // published.
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return client;
    client.path = path;
    client.size = st.st_size;
    client.version = GetFileVersionString(path);
    return client;
}

bool IsNewerVersion(const std::string& published, const std::string& current) {
    const auto pub = ParseDotted(published);
    if (!pub) return false;
    auto cur = ParseDotted(current);
    if (!cur) return true;
    auto p = *pub;
    // Missing trailing parts count as zero: "1.1" equals "1.1.0.0".
    p.resize(std::max(p.size(), cur->size()), 0);
    cur->resize(p.size(), 0);
    // Lexicographic comparison after padding: "1.2" against "1.1.9" compares {1,2,0} with {1,1,9}
    // and counts as newer.
    return p > *cur;
}

}  // namespace vostra::demo

namespace vostra::demo {

bool StampClientCopy(const std::string& source, const std::string& target,
                     const std::string& version, std::string& error) {
    std::error_code ec;
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + source + ": " + ec.message();
        return false;
    }
    std::filesystem::permissions(target, std::filesystem::perms(0755), ec);
    VersionRecord record;
    record.translation = std::string("\x04\x08\xa8\x03", 4);  // 0804/03a8, little endian
    record.strings.emplace_back(FileVersionKey(0x0804, 0x03a8), version);
    if (!WriteVersionRecord(target, record)) {
        error = source + " has no version record to stamp";
        // A copy whose version could not be stamped is deleted, so a failed call leaves no
        // unstamped client at the target.
        std::filesystem::remove(target, ec);
        return false;
    }
    return true;
}

std::string LauncherBesideServer() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    // Three hops up from <build>/tools/demo_server/vostra-demo-server reach <build>; an unreadable
    // /proc/self/exe gives an empty string instead.
    return (self.parent_path().parent_path().parent_path() / "vostra-launcher").string();
}

}  // namespace vostra::demo
