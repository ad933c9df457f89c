/*
 * Checks downloaded files against detached Ed25519 signatures. SignatureUrlFor derives where the
 * signature is fetched from, ParseDetachedSignature accepts it as Base64 or as 64 raw bytes, and
 * ParsePublicKeyList reads semicolon-separated hex keys. VerifyFileSignature maps the file into
 * memory and accepts it when any listed key verifies the signature. Malformed text yields nullopt,
 * never a partial result.
 */
#include "update/client_signature.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace vostra {
namespace {

// Exactly the six ASCII blanks, with no dependence on locale.
bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view TrimEdges(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The value of one Base64 digit, -1 for anything else.
int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict Base64: digits, then at most two "=" at the very end; blanks
// anywhere. Unused low bits of the last digit must be zero.
std::optional<std::string> DecodeBase64(std::string_view text) {
    // Digits are gathered first, with blanks skipped; a digit after any '=' fails, so padding can
    // only close the text.
    std::string digits;
    size_t padding = 0;
    for (char c : text) {
        if (IsAsciiSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding != 0 || Base64Digit(c) < 0) return std::nullopt;
        digits.push_back(c);
    }
    // One leftover digit holds only 6 bits, less than a byte, so a length of 1 mod 4 fails. With
    // padding, digits plus '=' must fill groups of four, as "QQ==" does with 2 digits and 2 '='.
    if (padding > 2 || digits.size() % 4 == 1) return std::nullopt;
    if (padding != 0 && (digits.size() + padding) % 4 != 0) return std::nullopt;
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : digits) {
        // Bits build up six at a time, and each time 8 or more are pending, the top byte is
        // emitted. Example: "QQ" gives 16 then 1040 with 12 bits pending; byte (1040>>4)&0xFF = 65
        // is emitted, and 4 bits stay.
        bits = (bits << 6) | static_cast<uint32_t>(Base64Digit(c));
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    // Leftover bits must be zero, so only the canonical spelling passes: for "QQ", 1040 & 15 = 0
    // passes, while for "QR", 1041 & 15 = 1 fails.
    if ((bits & ((1u << count) - 1)) != 0) return std::nullopt;
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Deleters that free the OpenSSL objects on every return path of VerifyWithKey.
struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

bool VerifyWithKey(const Ed25519PublicKey& key, const Ed25519Signature& signature,
                   const unsigned char* data, size_t size) {
    // Ed25519 takes the raw 32-byte key, no digest at init and a one-shot EVP_DigestVerify over
    // the whole message.
    std::unique_ptr<EVP_PKEY, PkeyFree> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!pkey || !ctx) return false;
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
    return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data, size) == 1;
}

// A read-only mapping of a whole file (an empty file maps to nothing).
class MappedFile {
public:
    // Anything but a regular file leaves ok() false. The descriptor is closed in every case; a
    // mapping stays valid after its descriptor is closed.
    explicit MappedFile(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            m_size = static_cast<size_t>(st.st_size);
            // A zero-length mmap fails, so an empty file is accepted with no mapping at all.
            if (m_size == 0) {
                m_ok = true;
            } else {
                void* data = mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
                if (data != MAP_FAILED) {
                    m_data = static_cast<const unsigned char*>(data);
                    m_ok = true;
                }
            }
        }
        close(fd);
    }
    ~MappedFile() {
        if (m_data != nullptr) munmap(const_cast<unsigned char*>(m_data), m_size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool ok() const { return m_ok; }
    const unsigned char* data() const {
        // Gives a non-null pointer with size 0 for an empty file.
        static const unsigned char kEmpty = 0;
        return m_data != nullptr ? m_data : &kEmpty;
    }
    size_t size() const { return m_size; }

private:
    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
    bool m_ok = false;
};

}  // namespace

std::string SignatureUrlFor(std::string_view download_url) {
    // The suffix goes before any query or fragment: "files/app.tar?v=2" becomes
    // "files/app.tar.sig?v=2". Blanks at both ends are dropped first.
    const std::string url(TrimEdges(download_url));
    const size_t end_of_path = url.find_first_of("?#");
    if (end_of_path == std::string::npos) return url + ".sig";
    return url.substr(0, end_of_path) + ".sig" + url.substr(end_of_path);
}

std::optional<Ed25519Signature> ParseDetachedSignature(std::string_view body) {
    Ed25519Signature signature{};
    std::optional<std::string> bytes = DecodeBase64(body);
    // Base64 of 64 bytes is at least 86 characters: a 64-byte body that is
    // not valid Base64 of 64 bytes is the raw signature.
    if (!bytes || bytes->size() != signature.size()) {
        // The raw form is taken only when the untrimmed body is exactly 64 bytes long.
        if (body.size() != signature.size()) return std::nullopt;
        bytes = std::string(body);
    }
    for (size_t i = 0; i < signature.size(); ++i) signature[i] = static_cast<uint8_t>((*bytes)[i]);
    return signature;
}

std::optional<std::vector<Ed25519PublicKey>> ParsePublicKeyList(std::string_view text) {
    std::vector<Ed25519PublicKey> keys;
    text = TrimEdges(text);
    // A blank list or "none" gives an empty list, and VerifyFileSignature then refuses every file.
    if (text.empty() || text == "none") return keys;
    while (true) {
        const size_t semicolon = text.find(';');
        const std::string_view entry = TrimEdges(text.substr(0, semicolon));
        // Each entry must be exactly 64 hex digits, or 32 bytes; an empty entry, such as after a
        // trailing semicolon, fails the whole list.
        if (entry.size() != 64) return std::nullopt;
        Ed25519PublicKey key{};
        for (size_t i = 0; i < key.size(); ++i) {
            const int high = HexDigit(entry[2 * i]);
            const int low = HexDigit(entry[2 * i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            // The two digits make one byte: "a3" gives 10<<4 | 3 = 163.
            key[i] = static_cast<uint8_t>(high << 4 | low);
        }
        keys.push_back(key);
        if (semicolon == std::string_view::npos) break;
        text.remove_prefix(semicolon + 1);
    }
    return keys;
}

bool VerifyFileSignature(const std::string& path, const Ed25519Signature& signature,
                         const std::vector<Ed25519PublicKey>& keys) {
    // With no keys, no file passes.
    if (keys.empty()) return false;
    const MappedFile file(path);
    if (!file.ok()) return false;
    for (const Ed25519PublicKey& key : keys) {
        // Keys are tried in list order, and the first one that verifies accepts the file.
        if (VerifyWithKey(key, signature, file.data(), file.size())) return true;
    }
    return false;
}

}  // namespace vostra
