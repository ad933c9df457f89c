#include "update/update_keys.h"

#include "update_keys_built_in.h"

namespace vostra {

std::vector<Ed25519PublicKey> BuiltInUpdateKeys() {
    // The configure step refused malformed keys, so this always parses.
    return ParsePublicKeyList(VOSTRA_BUILT_IN_UPDATE_KEYS).value_or(std::vector<Ed25519PublicKey>{});
}

}  // namespace vostra
