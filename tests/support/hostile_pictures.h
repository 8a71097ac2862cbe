#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures made to cost a decoder much work in few bytes.
namespace kiv::test_support {

// A 4096 × 4096 grey progressive JPEG whose first scan is repeated: a decoder
// goes over every block of the picture once per scan.
std::vector<std::uint8_t> jpeg_with_scans(std::size_t scans);

// A 1 × 1 GIF of that many frames.
std::vector<std::uint8_t> gif_with_frames(std::size_t frames);

} // namespace kiv::test_support
