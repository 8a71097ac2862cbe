#pragma once

#include <cstdint>
#include <vector>

namespace kiv::test_support {

// A PNG of side × side pixels in 16 bits a channel with alpha, every pixel
// the same colour: 134 MB of pixels in under a megabyte of file, so that a
// decoder's allocation limits are met without a large file in the tree.
// Written here, byte by byte (deflate with its fixed codes, long repeats
// only), so that no platform's encoder is needed to test its decoder.
std::vector<std::uint8_t> one_colour_rgba16_png(int side, std::uint16_t red, std::uint16_t green,
                                                std::uint16_t blue, std::uint16_t alpha);

} // namespace kiv::test_support
