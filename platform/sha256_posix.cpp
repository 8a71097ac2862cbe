/*
 * Hashes bytes with OpenSSL's SHA-256 in one EVP_Digest call, then spells each digest byte as two
 * hex digits.
 */
#include "platform/sha256.h"

#include <cstdlib>
#include <openssl/evp.h>

namespace kiv::platform {

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failure, or a digest other than 32 bytes, aborts the process.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1 ||
        length != 32)
        std::abort();
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: the byte 0xa5 gives "a5".
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0f];
    }
    return text;
}

} // namespace kiv::platform
