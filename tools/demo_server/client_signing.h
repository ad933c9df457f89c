// The operator's signature of the client it publishes: a detached Ed25519
// signature of the file's bytes, in Base64, served beside the download.
#pragma once

#include <string>

namespace vostra::demo {

// The Base64 signature of the file at `client_path` with the private key
// (PKCS#8 PEM) at `key_path`; "" with the reason in `error` when either
// cannot be read.
std::string SignClientFile(const std::string& client_path, const std::string& key_path,
                           std::string& error);

}  // namespace vostra::demo
