// The operator's signature of a published client: a detached Ed25519
// signature of the file's bytes, published beside the client at the
// download URL with ".sig" added to its path. This file holds what the
// check needs and nothing of HTTP: the signature's URL, the reading of its
// body, the public keys compiled in, and the verification of a file.
// Portable: the standard library and OpenSSL's EVP.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vostra {

using Ed25519Signature = std::array<uint8_t, 64>;
using Ed25519PublicKey = std::array<uint8_t, 32>;

// The signature's URL for a download URL as the version service sent it:
// edge blanks and line ends removed, then ".sig" added to the path, before
// any "?" or "#".
std::string SignatureUrlFor(std::string_view download_url);

// A signature body: Base64 (padding optional, ASCII white space ignored)
// that decodes to exactly 64 bytes, or else exactly 64 raw bytes. Nothing
// for anything else (a malformed signature).
std::optional<Ed25519Signature> ParseDetachedSignature(std::string_view body);

// The keys of a build option: "none" or empty gives no key; otherwise
// entries separated by ";", each 64 hexadecimal digits (either case), the
// raw 32-byte key. Nothing when an entry is malformed.
std::optional<std::vector<Ed25519PublicKey>> ParsePublicKeyList(std::string_view text);

// Whether `signature` is a valid signature of the whole file at `path`
// under one of `keys`. The file is mapped, not read: Ed25519 in OpenSSL
// 3.0 takes the message in one piece. False for a file that cannot be
// read and for no key at all.
bool VerifyFileSignature(const std::string& path, const Ed25519Signature& signature,
                         const std::vector<Ed25519PublicKey>& keys);

}  // namespace vostra
