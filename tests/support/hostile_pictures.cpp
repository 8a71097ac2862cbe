#include "support/hostile_pictures.h"

#include <initializer_list>

namespace kiv::test_support {
namespace {

// Byte by byte: GCC 12 warns of impossible overflows when a vector inserts
// an initializer list (its bug 105329 and kin), which -Werror fails.
void append(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes)
        out.push_back(byte);
}

void append(std::vector<std::uint8_t>& out, std::size_t count, std::uint8_t byte) {
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(byte);
}

} // namespace

std::vector<std::uint8_t> jpeg_with_scans(std::size_t scans) {
    std::vector<std::uint8_t> out;
    append(out, {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00});
    append(out, 64, 1); // every quantisation step 1
    // Frame: progressive, 8 bits, 4096 × 4096, one component.
    append(out, {0xFF, 0xC2, 0x00, 0x0B, 8, 0x10, 0x00, 0x10, 0x00, 1, 1, 0x11, 0});
    // One DC code of one bit, for a difference of nothing.
    append(out, {0xFF, 0xC4, 0x00, 0x14, 0x00, 1});
    append(out, 15, 0);
    out.push_back(0);
    for (std::size_t i = 0; i < scans; ++i)
        append(out, {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0x00, 0, 0, 0x00, 0x00});
    append(out, {0xFF, 0xD9});
    return out;
}

std::vector<std::uint8_t> gif_with_frames(std::size_t frames) {
    std::vector<std::uint8_t> out;
    append(out, {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255});
    for (std::size_t i = 0; i < frames; ++i)
        // A frame's descriptor, then clear, index 0, end as 3-bit codes.
        append(out, {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0});
    out.push_back(0x3B);
    return out;
}

} // namespace kiv::test_support
