#pragma once

#include <cstddef>
#include <cstdint>

// What a test file of any kind may hold at most: Kiv's own file and every
// importer read against these same numbers, so that a test one kind accepts
// is accepted in every other. Each limit is checked before the work it
// bounds: a file's size before it is read, a count before the piece it counts
// is stored, a picture's size before it is read, its pixel count (from its
// header) before it is decoded. The numbers are far above any test a learner
// can take in one sitting and low enough that a hostile file cannot exhaust
// memory or time.
namespace kiv::content::files::limits {

// A test file, in bytes. 32 767 pairs of long phrases with explanations fit.
inline constexpr std::size_t file_bytes = 16 * 1024 * 1024;
// Phrases per side, a pair counting once on each: positions in a list are
// signed 16-bit numbers.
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
// Scans of one progressive JPEG, each decoded over the whole picture: the
// usual progressions have ten or so.
inline constexpr std::size_t picture_scans = 100;
// Frames of one GIF, all walked through though only the first is shown.
inline constexpr std::size_t picture_frames = 1000;
// Pixels of all pictures of one test together: at four bytes a pixel, 256 MiB.
inline constexpr std::int64_t test_picture_pixels = 64 * 1024 * 1024;

// Nesting in Kiv's own file: a list in a list, a table in { } in another,
// and every part of a dotted key or table name (a.b.c is three tables deep),
// counted together. A test's deepest is a list of lists in [store]; the TOML
// parser and the scanner that explains its errors go one call deeper for each
// level, so the file is refused before either reads it.
inline constexpr std::size_t toml_depth = 32;

// What only the importers' containers have. Questions in one GIFT or Moodle
// XML file, of every type, matching or not.
inline constexpr std::size_t questions_per_file = 10000;
// Cells in one CSV record; a test uses four columns.
inline constexpr std::size_t csv_columns = 64;
// Nesting of XML elements, and elements plus text pieces in one document.
inline constexpr std::size_t xml_depth = 64;
inline constexpr std::size_t xml_nodes = 1'000'000;
// Attributes of one XML element, and namespace declarations (xmlns,
// xmlns:prefix) of one document: the parsers check every new one against
// those before it, so that tens of thousands cost seconds. A test's elements
// have a handful of each.
inline constexpr std::size_t xml_attributes = 256;
inline constexpr std::size_t xml_namespace_declarations = 256;
// Character and entity references (&amp;, &#x436;) in one text between two
// tags: Wine's XmlLite falls over on millions of them in one text, and a
// question's text, escaped HTML and all, has a few thousand at most.
inline constexpr std::size_t xml_references_in_a_text = 100'000;

// A QTI content package (a ZIP file) is at most a test file's size itself.
// Its entries, folders included.
inline constexpr std::size_t package_entries = 10000;
// Bytes all the entries read from one package give together, and how many
// times its compressed size one entry may give: deflate reaches about 1000
// to 1, text and pictures a few to a few dozen; a zip bomb is stopped while
// it is inflated, whatever sizes the archive claims.
inline constexpr std::size_t package_unpacked_bytes = 64 * 1024 * 1024;
inline constexpr std::size_t package_entry_ratio = 100;
// Below this an entry is not held to the ratio: a small file of few
// distinct bytes compresses far better than 100 to 1 without harm.
inline constexpr std::size_t package_ratio_free_bytes = 1024 * 1024;

// Errors an importer reports before it stops, so that a file wrong on every
// line does not give thousands of messages.
inline constexpr std::size_t reported_errors = 50;

} // namespace kiv::content::files::limits
