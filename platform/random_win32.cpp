#include "platform/random.h"

#include <cstdlib>
#include <windows.h>
// bcrypt.h needs the types windows.h defines.
#include <bcrypt.h>

namespace kiv::platform {

void random_bytes(std::span<std::uint8_t> out) {
    // BCryptGenRandom takes a ULONG count; a span this large is never asked for.
    if (out.size() > 0xffffffffu)
        std::abort();
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out.data(), static_cast<ULONG>(out.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        std::abort();
}

} // namespace kiv::platform
