// The operator's public keys that this build trusts for signed updates,
// as the build option VOSTRA_UPDATE_PUBLIC_KEYS gave them (checked when the
// build was configured). Empty when the build takes unsigned updates.
#pragma once

#include <vector>

#include "update/client_signature.h"

namespace vostra {

std::vector<Ed25519PublicKey> BuiltInUpdateKeys();

}  // namespace vostra
