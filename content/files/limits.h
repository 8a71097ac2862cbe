#pragma once

#include <cstddef>
#include <cstdint>

// What a test file may hold at most. Each limit is checked before the work it
// bounds: a file's size before it is read, a picture's size before it is
// read, its pixel count (from its header) before it is decoded.
namespace kiv::content::files::limits {

// A test file, in bytes. 32 767 pairs of long phrases with explanations fit.
inline constexpr std::size_t file_bytes = 16 * 1024 * 1024;
// Phrases per side: positions in a list are signed 16-bit numbers.
inline constexpr int phrases_per_side = 32767;
// Characters (Unicode code points) of one phrase.
inline constexpr std::size_t phrase_characters = 500;
// Characters of the title, of one explanation line, of one stored flag.
inline constexpr std::size_t line_characters = 2000;
// Characters of the instruction text.
inline constexpr std::size_t instruction_characters = 20000;
// Lines of one item's explanation.
inline constexpr std::size_t explanation_lines = 100;
// Entries of a stored list (flags, explanations or pictures after the pairs).
inline constexpr std::size_t stored_entries = 65535;
// A layout number, in twips.
inline constexpr int layout_twips = 32767;
// One picture file, in bytes.
inline constexpr std::size_t picture_bytes = 8 * 1024 * 1024;
// Pixels of one picture (width times height), read from its header.
inline constexpr std::int64_t picture_pixels = 4096 * 4096;
// Pixels of all pictures of one test together: at four bytes a pixel, 256 MiB.
inline constexpr std::int64_t test_picture_pixels = 64 * 1024 * 1024;

} // namespace kiv::content::files::limits
