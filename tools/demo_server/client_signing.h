// The operator's signature of the client it publishes: a detached Ed25519
// signature of the file's bytes, in Base64, served beside the download.
#pragma once

#include <string>

namespace vostra::demo {

// The Base64 signature of the file at `client_path` with the private key
// (PKCS#8 PEM) at `key_path`; "" with the reason in `error` when either
// cannot be read.
// With `other_bytes`, the signature is of the file's bytes and one more
// (a signature of another file).
std::string SignClientFile(const std::string& client_path, const std::string& key_path,
                           std::string& error, bool other_bytes = false);

// The body served as the client's signature, the faults applied: the raw
// bytes, a cut, or no signature at all.
std::string SignatureBody(const std::string& base64, bool raw, bool truncated, bool malformed);

}  // namespace vostra::demo
