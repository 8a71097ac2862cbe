#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// What a picture costs a decoder beyond its pixels, read from its bytes
// before any decoder sees them: a progressive JPEG is decoded over the whole
// picture once per scan, and a GIF's frames are all walked through to count
// them, so that a small file repeating a tiny scan or frame a hundred
// thousand times costs seconds.
namespace kiv::content::files {

// The scans (SOS markers) of a JPEG; 0 for bytes that are not one.
std::size_t jpeg_scans(std::span<const std::uint8_t> bytes);

// The frames (image descriptors) of a GIF; 0 for bytes that are not one.
std::size_t gif_frames(std::span<const std::uint8_t> bytes);

} // namespace kiv::content::files
