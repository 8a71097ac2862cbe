#include "support/large_png.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace kiv::test_support {
namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Bits of a deflate stream, the first in the lowest bit of each byte.
class BitWriter {
public:
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (m_used == 0)
                m_bytes.push_back(0);
            m_bytes.back() =
                static_cast<std::uint8_t>(m_bytes.back() | ((value >> i) & 1) << m_used);
            m_used = (m_used + 1) % 8;
        }
    }
    // Huffman codes go most significant bit first.
    void code(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits((value >> i) & 1, 1);
    }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
    int m_used = 0;
};

// The fixed literal/length codes of deflate.
void symbol(BitWriter& out, int value) {
    if (value < 144)
        out.code(0x30 + static_cast<std::uint32_t>(value), 8);
    else if (value < 256)
        out.code(0x190 + static_cast<std::uint32_t>(value - 144), 9);
    else if (value < 280)
        out.code(static_cast<std::uint32_t>(value - 256), 7);
    else
        out.code(0xC0 + static_cast<std::uint32_t>(value - 280), 8);
}

// A copy of `length` bytes (3 to 258) from `distance` back (1 or 8).
void match(BitWriter& out, int length, int distance) {
    static constexpr std::array<int, 29> base{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                              15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                              67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 29> extra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int code = 28;
    while (base[static_cast<std::size_t>(code)] > length)
        --code;
    symbol(out, 257 + code);
    out.bits(static_cast<std::uint32_t>(length - base[static_cast<std::size_t>(code)]),
             extra[static_cast<std::size_t>(code)]);
    if (distance == 1) {
        out.code(0, 5);
    } else { // 8: code 5, base 7, one extra bit
        out.code(5, 5);
        out.bits(1, 1);
    }
}

// `count` more bytes each equal to the one `distance` back.
void repeat(BitWriter& out, int count, int distance) {
    while (count >= 3) {
        const int length = count > 258 ? (count - 258 < 3 ? count - 3 : 258) : count;
        match(out, length, distance);
        count -= length;
    }
    // Fewer than three: never reached with the counts used here.
}

void chunk(std::vector<std::uint8_t>& png, std::string_view type,
           const std::vector<std::uint8_t>& data) {
    const auto be32 = [&png](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    be32(static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    be32(crc32(png.data() + start, png.size() - start));
}

} // namespace

std::vector<std::uint8_t> one_colour_rgba16_png(int side, std::uint16_t red, std::uint16_t green,
                                                std::uint16_t blue, std::uint16_t alpha) {
    const std::array<std::uint8_t, 8> pixel{
        static_cast<std::uint8_t>(red >> 8),   static_cast<std::uint8_t>(red),
        static_cast<std::uint8_t>(green >> 8), static_cast<std::uint8_t>(green),
        static_cast<std::uint8_t>(blue >> 8),  static_cast<std::uint8_t>(blue),
        static_cast<std::uint8_t>(alpha >> 8), static_cast<std::uint8_t>(alpha)};
    const int row_bytes = side * 8;

    // The rows as filtered: the first with no filter, each later one as
    // "up", the difference from the row above, which is all zeros.
    BitWriter deflate;
    deflate.bits(1, 1);           // the last block
    deflate.bits(1, 2);           // fixed codes
    std::uint32_t s1 = 1, s2 = 0; // Adler-32 of the filtered rows
    const auto adler = [&s1, &s2](std::uint8_t byte) {
        s1 = (s1 + byte) % 65521;
        s2 = (s2 + s1) % 65521;
    };
    symbol(deflate, 0);
    adler(0);
    for (const std::uint8_t b : pixel)
        symbol(deflate, b);
    repeat(deflate, row_bytes - 8, 8);
    for (int x = 0; x < row_bytes; ++x)
        adler(pixel[static_cast<std::size_t>(x % 8)]);
    for (int y = 1; y < side; ++y) {
        symbol(deflate, 2);
        adler(2);
        symbol(deflate, 0);
        repeat(deflate, row_bytes - 1, 1);
        // Zeros leave s1 as it is and add it to s2 once per byte.
        s2 = static_cast<std::uint32_t>((s2 + std::uint64_t{s1} * row_bytes) % 65521);
    }
    symbol(deflate, 256); // end of block
    std::vector<std::uint8_t> zlib{0x78, 0x01};
    const std::vector<std::uint8_t> stream = deflate.take();
    zlib.insert(zlib.end(), stream.begin(), stream.end());
    const std::uint32_t sum = s2 << 16 | s1;
    for (int shift = 24; shift >= 0; shift -= 8)
        zlib.push_back(static_cast<std::uint8_t>(sum >> shift));

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    for (const int v : {side, side})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
    header.insert(header.end(), {16, 6, 0, 0, 0}); // 16 bits, RGBA, deflate, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", {});
    return png;
}

} // namespace kiv::test_support
