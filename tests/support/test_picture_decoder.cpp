/*
 * Gives tests a decoder with no image library behind it. decode looks at the first bytes: for a
 * PNG it takes the size from the IHDR chunk, and for a TPIC it takes the size and the pixels from
 * its own header. It answers with an Outcome and, when decoding succeeds, a shared picture.
 * tpic_header and tpic build the TPIC bytes that decode reads, low byte first, so a picture made
 * with tpic decodes to the same size and colour.
 */
#include "support/test_picture_decoder.h"

#include <cstring>
#include <memory>

namespace kiv::test_support {
namespace {

const std::uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t big_endian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

} // namespace

TestPictureDecoder::Result TestPictureDecoder::decode(std::span<const std::uint8_t> bytes,
                                                      std::int64_t max_pixels) const {
    Result r;
    int width = 0;
    int height = 0;
    bool png = false;
    // A PNG is the 8-byte signature, then the IHDR chunk's 4-byte length and type at bytes 8 to
    // 15, then the width at 16 and the height at 20, both big-endian; hence at least 24 bytes.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png_signature, 8) == 0) {
        // The IHDR chunk follows the signature: length, "IHDR", width, height.
        if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
            r.outcome = Outcome::Damaged;
            return r;
        }
        const std::uint32_t w = big_endian(bytes.data() + 16);
        const std::uint32_t h = big_endian(bytes.data() + 20);
        // A size above 0x7FFFFFFF would not fit the int it is cast to below.
        if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
            r.outcome = Outcome::Damaged;
            return r;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        png = true;
    } else if (bytes.size() >= 8 && std::memcmp(bytes.data(), "TPIC", 4) == 0) {
        width = bytes[4] | (bytes[5] << 8);
        height = bytes[6] | (bytes[7] << 8);
    } else {
        return r; // NotAPicture
    }
    r.width = width;
    r.height = height;
    const std::int64_t pixels = std::int64_t{width} * height;
    // This is checked before the length, so a header alone that claims a huge size reports
    // TooManyPixels rather than Damaged.
    if (pixels > max_pixels) {
        r.outcome = Outcome::TooManyPixels;
        return r;
    }
    // A TPIC must hold exactly four bytes per pixel after its 8-byte header: a 2 × 3 picture needs
    // 8 + 24 = 32 bytes.
    if (pixels == 0 || (!png && bytes.size() != 8 + static_cast<std::size_t>(pixels) * 4)) {
        r.outcome = Outcome::Damaged;
        return r;
    }
    auto image = std::make_shared<base::Image>();
    image->width = width;
    image->height = height;
    // A PNG's pixel data is never read, so its picture keeps this fill value in every pixel.
    image->pixels.resize(static_cast<std::size_t>(pixels), 0xFF808080u);
    if (!png)
        for (std::size_t i = 0; i < image->pixels.size(); ++i) {
            const std::uint8_t* p = bytes.data() + 8 + i * 4;
            // The first byte goes to the lowest bits, matching tpic, which writes the colour's low
            // byte first.
            image->pixels[i] = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                               (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
        }
    r.outcome = Outcome::Decoded;
    r.picture = std::move(image);
    return r;
}

std::vector<std::uint8_t> tpic_header(int width, int height) {
    return {'T',
            'P',
            'I',
            'C',
            static_cast<std::uint8_t>(width & 0xFF),
            static_cast<std::uint8_t>((width >> 8) & 0xFF),
            static_cast<std::uint8_t>(height & 0xFF),
            static_cast<std::uint8_t>((height >> 8) & 0xFF)};
}

std::vector<std::uint8_t> tpic(int width, int height, std::uint32_t colour, bool damaged) {
    std::vector<std::uint8_t> bytes = tpic_header(width, height);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // With damaged, the last pixel's four bytes are left out, so decode finds the length one pixel
    // short and answers Damaged.
    for (std::size_t i = 0; i < pixels - (damaged ? 1 : 0); ++i)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<std::uint8_t>((colour >> (8 * b)) & 0xFF));
    return bytes;
}

} // namespace kiv::test_support
