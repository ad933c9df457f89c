#include "client_signing.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace vostra::demo {

std::string SignClientFile(const std::string& client_path, const std::string& key_path,
                           std::string& error) {
    FILE* pem = fopen(key_path.c_str(), "r");
    if (pem == nullptr) {
        error = "cannot read the signing key " + key_path;
        return "";
    }
    EVP_PKEY* key = PEM_read_PrivateKey(pem, nullptr, nullptr, nullptr);
    fclose(pem);
    std::ifstream in(client_path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string result;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned char signature[64];
    size_t size = sizeof signature;
    if (key != nullptr && ctx != nullptr && in.good() &&
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
        EVP_DigestSign(ctx, signature, &size, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size()) == 1) {
        unsigned char b64[4 * ((sizeof signature + 2) / 3) + 1];
        const int n = EVP_EncodeBlock(b64, signature, static_cast<int>(size));
        result.assign(reinterpret_cast<char*>(b64), static_cast<size_t>(n));
        result += "\n";
    } else {
        error = "cannot sign " + client_path + " with " + key_path;
    }
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return result;
}

}  // namespace vostra::demo
