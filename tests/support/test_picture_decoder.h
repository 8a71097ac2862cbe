#pragma once

#include "base/picture_decoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kiv::test_support {

// A decoder for the model tests and the fuzz target, which have no image
// library: it reads the size from a PNG's header and gives a plain picture
// of that size, and it decodes a tiny format of its own, "TPIC" followed by
// width and height (two bytes each, low byte first) and four bytes a pixel,
// so that tests can make pictures, damaged ones and huge headers at will.
class TestPictureDecoder : public base::PictureDecoder {
public:
    [[nodiscard]] Result decode(std::span<const std::uint8_t> bytes,
                                std::int64_t max_pixels) const override;
};

// A TPIC picture of the given size, every pixel the given colour; with
// damaged, one pixel short.
std::vector<std::uint8_t> tpic(int width, int height, std::uint32_t colour = 0xFF336699u,
                               bool damaged = false);
// Only the header of a TPIC picture: enough to claim any size.
std::vector<std::uint8_t> tpic_header(int width, int height);

} // namespace kiv::test_support
