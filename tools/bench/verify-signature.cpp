// verify-signature FILE SIGNATURE_FILE PUBLIC_KEY_HEX
//
// Verifies FILE against its detached signature as the update does (the
// file mapped, one EVP_DigestVerify) and prints the milliseconds it took;
// exit status 0 when it verified. For scripts/bench-signature.sh.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "update/client_signature.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: verify-signature FILE SIGNATURE_FILE PUBLIC_KEY_HEX\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto signature = vostra::ParseDetachedSignature(body);
    const auto keys = vostra::ParsePublicKeyList(argv[3]);
    if (!signature || !keys || keys->empty()) {
        fprintf(stderr, "verify-signature: malformed signature or key\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const bool ok = vostra::VerifyFileSignature(argv[1], *signature, *keys);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    printf("%.1f\n", took.count());
    return ok ? 0 : 1;
}
