#pragma once

#include <cstddef>

// How much an imported file may hold. Each limit is checked before the work it
// bounds: the size before any byte is decoded, a count before the item it
// counts is stored. The numbers are far above any test a learner can take in
// one sitting and low enough that a hostile file cannot exhaust memory or time.
namespace kiv::content::files {

// The whole file, checked before anything else is read.
inline constexpr std::size_t kMaxImportFileBytes = 16u * 1024u * 1024u;

// Phrases on either side, a pair counting once on each; the lists' positions
// are signed 16-bit numbers.
inline constexpr std::size_t kMaxPhrasesPerSide = 32767;

// Characters (Unicode code points) of one phrase, one explanation line, a
// title, a picture path and the instruction text.
inline constexpr std::size_t kMaxPhraseChars = 1000;
inline constexpr std::size_t kMaxExplanationLineChars = 4000;
inline constexpr std::size_t kMaxExplanationLines = 200;
inline constexpr std::size_t kMaxTitleChars = 500;
inline constexpr std::size_t kMaxPicturePathChars = 260;
inline constexpr std::size_t kMaxInstructionChars = 20000;

// Questions in one GIFT or Moodle XML file, of every type, matching or not.
inline constexpr std::size_t kMaxQuestionsPerFile = 10000;

// Cells in one CSV record; a test uses four columns.
inline constexpr std::size_t kMaxCsvColumns = 64;

// Nesting of XML elements, and elements plus text pieces in one document.
inline constexpr std::size_t kMaxXmlDepth = 64;
inline constexpr std::size_t kMaxXmlNodes = 1'000'000;

} // namespace kiv::content::files
