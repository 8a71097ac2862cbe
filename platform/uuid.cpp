/*
 * Builds a version 4 UUID from 16 random bytes, with the version and variant bits set, as 36
 * lower-case characters.
 */
#include "platform/random.h"

#include <array>

namespace kiv::platform {

std::string new_uuid() {
    std::array<std::uint8_t, 16> b{};
    random_bytes(b);
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40); // version 4
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80); // the RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < b.size(); ++i) {
        // A dash before bytes 4, 6, 8 and 10 gives groups of 8-4-4-4-12 digits; 32 digits and 4
        // dashes make 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += hex[b[i] >> 4];
        text += hex[b[i] & 0x0f];
    }
    return text;
}

} // namespace kiv::platform
