/*
 * Turns the server's command line into a DemoOptions: every option takes exactly one value, and
 * fault names are looked up in one shared table that also lists them at the end of the usage text.
 * Ports and rates are parsed as whole decimal numbers. An unknown option, an unknown fault or a
 * bad number stops parsing with a message in error. Fields already written to out before that
 * point keep their new values.
 */
#include "demo_options.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace vostra::demo {
namespace {

// Built once on first use as a function-local static, so the parser and the usage text read the
// same table; std::map keeps the names sorted, which is the order DemoUsage lists them in.
const std::map<std::string, Fault>& FaultNames() {
    static const std::map<std::string, Fault> names = {
        {"version-404", Fault::kVersion404},
        {"version-stall", Fault::kVersionStall},
        {"version-trailing-line-end", Fault::kVersionTrailingLineEnd},
        {"version-long", Fault::kVersionLong},
        {"version-redirect", Fault::kVersionRedirect},
        {"version-echo-user-agent", Fault::kVersionEchoUserAgent},
        {"download-404", Fault::kDownload404},
        {"download-no-length", Fault::kDownloadNoLength},
        {"download-cut", Fault::kDownloadCut},
        {"download-stall", Fault::kDownloadStall},
        {"unreachable", Fault::kUnreachable},
        {"login-tall", Fault::kLoginTall},
        {"signature-raw", Fault::kSignatureRaw},
        {"signature-malformed", Fault::kSignatureMalformed},
        {"signature-truncated", Fault::kSignatureTruncated},
        {"signature-other-file", Fault::kSignatureOtherFile},
    };
    return names;
}

// Rejects empty text, characters after the digits and values outside 0 to 65535; for example
// "8080x" stops strtol at 'x', so *end is not NUL and port is left unchanged. 0 passes and asks
// for any free port.
bool ParsePort(const std::string& text, int& port) {
    char* end = nullptr;
    const long value = strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

// Accepts a non-negative decimal; "-5" fails the value < 0 test, and 0 means the download is
// unthrottled.
bool ParseRate(const std::string& text, int64_t& rate) {
    char* end = nullptr;
    const long long value = strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0) return false;
    rate = value;
    return true;
}

}  // namespace

std::string DemoUsage() {
    std::string text =
        "usage: vostra-demo-server [--host ADDR] [--port N] [--client FILE]\n"
        "                          [--publish VERSION [--publish-from FILE]]\n"
        "                          [--signing-key PEM]\n"
        "                          [--client-rate BYTES_PER_SECOND]\n"
        "                          [--reply TEXT] [--fault NAME]...\n"
        "                          [--auto-login ACCOUNT] [--login-stamp FILE]\n"
        "  --port 0 takes any free port; the first line printed names it.\n"
        "  --client publishes FILE as the newest client (its FileVersion decides).\n"
        "  --publish publishes a copy of the launcher built beside the server (or of\n"
        "    --publish-from FILE) stamped with FileVersion VERSION.\n"
        "  --signing-key signs the published client with that Ed25519 key (default:\n"
        "    the demo key of this build; \"\" signs nothing).\n"
        "  --client-rate (or --publish-rate) slows its download; 0: full speed.\n"
        "  --reply answers every version query with TEXT ({download}: the download URL).\n"
        "  --auto-login makes the login page log in as ACCOUNT by itself.\n"
        "  --login-stamp writes the monotonic time of each login to FILE.\n"
        "  faults:";
    for (const auto& [name, fault] : FaultNames()) text += " " + name;
    return text + "\n";
}

// Arguments are consumed in pairs, so a known flag given last with no value still fails. A
// repeated single-valued option overwrites the earlier value, while each --fault adds to the set,
// and duplicates collapse.
bool ParseDemoOptions(int argc, char** argv, DemoOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (i + 1 >= argc) {
            error = "missing value after " + opt;
            return false;
        }
        const std::string value = argv[++i];
        if (opt == "--host") {
            out.host = value;
        } else if (opt == "--port") {
            if (!ParsePort(value, out.port)) {
                error = "bad port: " + value;
                return false;
            }
        } else if (opt == "--client") {
            out.client_path = value;
        } else if (opt == "--publish") {
            out.publish_version = value;
        } else if (opt == "--publish-from") {
            out.publish_from = value;
        } else if (opt == "--signing-key") {
            out.signing_key = value;
        } else if (opt == "--client-rate" || opt == "--publish-rate") {
            if (!ParseRate(value, out.client_rate)) {
                error = "bad rate: " + value;
                return false;
            }
        } else if (opt == "--reply") {
            out.fixed_reply = value;
        } else if (opt == "--auto-login") {
            out.auto_login = value;
        } else if (opt == "--login-stamp") {
            out.login_stamp = value;
        } else if (opt == "--fault") {
            // The name must match a table entry exactly, including case.
            const auto it = FaultNames().find(value);
            if (it == FaultNames().end()) {
                error = "unknown fault: " + value;
                return false;
            }
            out.faults.insert(it->second);
        } else {
            error = "unknown option: " + opt;
            return false;
        }
    }
    // Reached only when every pair parsed; no checks across options happen here, so --publish-from
    // without --publish is accepted.
    return true;
}

}  // namespace vostra::demo
