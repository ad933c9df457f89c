// libFuzzer entry for the reader of a client's signature and of the key
// list: any bytes, no crash, and a signature read back from its own Base64
// or raw form is the same signature.
#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "update/client_signature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto signature = vostra::ParseDetachedSignature(body);
    vostra::ParsePublicKeyList(body);
    vostra::SignatureUrlFor(body);
    if (signature) {
        unsigned char b64[100] = {};
        EVP_EncodeBlock(b64, signature->data(), static_cast<int>(signature->size()));
        if (vostra::ParseDetachedSignature(reinterpret_cast<const char*>(b64)) != signature) abort();
        const std::string raw(reinterpret_cast<const char*>(signature->data()), signature->size());
        if (vostra::ParseDetachedSignature(raw) != signature) abort();
    }
    return 0;
}
