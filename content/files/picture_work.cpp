#include "content/files/picture_work.h"

namespace kiv::content::files {

std::size_t jpeg_scans(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return 0;
    std::size_t scans = 0;
    std::size_t i = 2;
    while (i + 1 < bytes.size()) {
        if (bytes[i] != 0xFF) {
            ++i; // entropy-coded data of a scan, or bytes a decoder skips alike
            continue;
        }
        const std::uint8_t marker = bytes[i + 1];
        // Fill bytes, a stuffed 0xFF inside entropy data, restart markers
        // and markers of no length.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) {
            i += 2;
            continue;
        }
        if (marker == 0xD9)
            break;
        if (i + 3 >= bytes.size())
            break;
        const std::size_t length = (std::size_t{bytes[i + 2]} << 8) | bytes[i + 3];
        if (marker == 0xDA)
            ++scans;
        i += 2 + length;
    }
    return scans;
}

namespace {

// Steps over data sub-blocks (a length byte, that many bytes, until a
// length of 0); the end of the bytes when they run out.
std::size_t after_sub_blocks(std::span<const std::uint8_t> bytes, std::size_t i) {
    while (i < bytes.size() && bytes[i] != 0)
        i += 1 + std::size_t{bytes[i]};
    return i + 1;
}

std::size_t colour_table_bytes(std::uint8_t packed) {
    return (packed & 0x80) != 0 ? 3 * (std::size_t{2} << (packed & 0x07)) : 0;
}

} // namespace

std::size_t gif_frames(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeader = 13; // signature, version, logical screen
    if (bytes.size() < kHeader || bytes[0] != 'G' || bytes[1] != 'I' || bytes[2] != 'F')
        return 0;
    std::size_t frames = 0;
    std::size_t i = kHeader + colour_table_bytes(bytes[10]);
    while (i < bytes.size()) {
        const std::uint8_t block = bytes[i];
        if (block == 0x2C) {
            ++frames;
            constexpr std::size_t kDescriptor = 10;
            if (i + kDescriptor >= bytes.size())
                break;
            i += kDescriptor + colour_table_bytes(bytes[i + 9]);
            i = after_sub_blocks(bytes, i + 1); // after the LZW code size
        } else if (block == 0x21) {
            i = after_sub_blocks(bytes, i + 2); // after the label
        } else {
            break; // the trailer, or bytes a decoder refuses
        }
    }
    return frames;
}

} // namespace kiv::content::files
