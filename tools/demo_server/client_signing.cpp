/*
 * Signs a client file's bytes with a PEM private key through OpenSSL's one-shot digest-sign call
 * and returns the 64-byte signature as Base64 text ending in a line end. SignatureBody takes that
 * text and derives the body actually served: unchanged, cut to 40 digits, replaced by plain text,
 * or decoded back to raw bytes.
 */
#include "client_signing.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace vostra::demo {

// An empty signature stays empty whatever faults are set; otherwise malformed takes precedence
// over truncated, and truncated over raw.
std::string SignatureBody(const std::string& base64, bool raw, bool truncated, bool malformed) {
    if (base64.empty()) return "";
    if (malformed) return "this is no signature\n";
    if (truncated) return base64.substr(0, 40) + "\n";
    if (!raw) return base64;
    // The input must end in the line end SignClientFile appends, since its last character is left
    // out of the decoding.
    std::vector<unsigned char> bytes(base64.size());
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                  static_cast<int>(base64.size() - 1));  // without the line end
    // 88 Base64 digits decode to 66 bytes, the last two of them padding.
    return n >= 64 ? std::string(reinterpret_cast<char*>(bytes.data()), 64) : "";
}

std::string SignClientFile(const std::string& client_path, const std::string& key_path,
                           std::string& error, bool other_bytes) {
    FILE* pem = fopen(key_path.c_str(), "r");
    if (pem == nullptr) {
        error = "cannot read the signing key " + key_path;
        return "";
    }
    EVP_PKEY* key = PEM_read_PrivateKey(pem, nullptr, nullptr, nullptr);
    fclose(pem);
    std::ifstream in(client_path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (other_bytes) bytes += "x";
    std::string result;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char signature[64];
    size_t size = sizeof signature;
    if (key != nullptr && ctx != nullptr && in.good() &&
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
        EVP_DigestSign(ctx, signature, &size, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size()) == 1) {
        // 4 * ((64 + 2) / 3) + 1 = 89 bytes: 88 Base64 digits plus the terminating NUL that
        // EVP_EncodeBlock writes and does not count in n.
        unsigned char b64[4 * ((sizeof signature + 2) / 3) + 1];
        const int n = EVP_EncodeBlock(b64, signature, static_cast<int>(size));
        result.assign(reinterpret_cast<char*>(b64), static_cast<size_t>(n));
        result += "\n";
    } else {
        error = "cannot sign " + client_path + " with " + key_path;
    }
    // Both frees run on success and failure alike; either pointer may be null here, which
    // OpenSSL's free functions accept.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return result;
}

}  // namespace vostra::demo
