/*
 * Hashes bytes with BCrypt's SHA-256 provider: the algorithm and a hash object are opened, the
 * input is fed in pieces, the digest is finished into 32 bytes, both handles are released, and the
 * digest is spelled as 64 hex digits. Any failing step aborts the process.
 */
#include "platform/sha256.h"

#include <cstdlib>
#include <windows.h>
// bcrypt.h needs the types windows.h defines.
#include <bcrypt.h>

namespace kiv::platform {

std::string sha256_hex(std::string_view bytes) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(
            BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        std::abort();
    BCRYPT_HASH_HANDLE hash = nullptr;
    unsigned char digest[32];
    bool ok = BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    // BCryptHashData takes a ULONG count: a large input goes in pieces.
    std::string_view rest = bytes;
    while (ok && !rest.empty()) {
        // Pieces are at most 0x40000000 bytes so that each count fits a ULONG; a 3 GiB input goes
        // in three pieces.
        const std::size_t piece = rest.size() < 0x40000000u ? rest.size() : 0x40000000u;
        ok = BCRYPT_SUCCESS(BCryptHashData(hash,
                                           reinterpret_cast<PUCHAR>(const_cast<char*>(rest.data())),
                                           static_cast<ULONG>(piece), 0));
        rest.remove_prefix(piece);
    }
    // ok carries the first failure: once it is false the later steps are skipped, but the cleanup
    // below still runs.
    ok = ok && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, sizeof digest, 0));
    if (hash)
        BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!ok)
        std::abort();
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (unsigned char c : digest) {
        text += hex[c >> 4];
        text += hex[c & 0x0f];
    }
    return text;
}

} // namespace kiv::platform
