#pragma once

#include "content/files/authored_test.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small checks on texts that every reader of files shares.
namespace kiv::content::files {

// The place of the first byte that is not part of valid UTF-8, if any.
// The offset of the first byte that is not part of well-formed UTF-8
// (overlong forms, surrogates and code points above U+10FFFF included), or
// npos when every byte is.
std::size_t invalid_utf8_offset(std::string_view text);
// The line and column of that byte.
std::optional<SourcePosition> first_invalid_utf8(std::string_view bytes);

// The line and column of a byte of text whose bytes before it are UTF-8.
SourcePosition position_at(std::string_view bytes, std::size_t offset);

// Unicode code points of valid UTF-8 text.
std::size_t code_points(std::string_view utf8);

// Whether the text holds a control character (C0 or DEL); tabs and line ends
// are let through when they are allowed.
bool has_control(std::string_view text, bool line_ends_allowed);

// A character that cannot be seen yet changes what the learner reads: a C1
// control (U+0080 to U+009F), a bidirectional override or isolate (U+202A to
// U+202E, U+2066 to U+2069) that reorders the text around it, or a character
// of no width (U+200B to U+200D, U+2060, U+FEFF) that makes two texts look
// alike.
struct HiddenCharacter {
    char32_t code;
    std::size_t index; // 1 for the first character of the text
    std::string what;  // what it is, in Bulgarian
};
std::optional<HiddenCharacter> first_hidden_character(std::string_view utf8);

// Edit distance (insertions, deletions, substitutions, and swaps of two
// neighbours) between two short ASCII names, capped at limit + 1.
int name_distance(std::string_view a, std::string_view b, int limit);

// The closest of the names within two edits, for a "did you mean".
template <typename Names>
std::optional<std::string> closest_name(std::string_view wrong, const Names& names) {
    std::optional<std::string> best;
    int best_distance = 3;
    for (std::string_view name : names) {
        const int d = name_distance(wrong, name, 2);
        if (d < best_distance) {
            best_distance = d;
            best = std::string(name);
        }
    }
    return best;
}

// The errors of one file, at most limits::reported_errors of them: the
// earliest in the file, in the order of their places, then one more that
// tells how many were left out. A file wrong on every line of its 16 MiB
// costs a few thousand messages' memory at any moment, not millions.
class ErrorList {
public:
    explicit ErrorList(std::string file) : m_file(std::move(file)) {}

    void add(SourcePosition where, std::string message);
    void add(LoadError error);
    // As many kept as are reported: a reader that stops here tells that it
    // stopped instead of how many more there are.
    bool full() const;
    bool empty() const { return m_errors.empty(); }
    // Every error added, the ones left out included.
    std::size_t count() const { return m_errors.size() + m_left_out; }
    // The kept errors, sorted, with the note of the ones left out.
    std::vector<LoadError> take(bool stopped_early = false);

private:
    void keep_earliest();

    std::string m_file;
    std::vector<LoadError> m_errors;
    std::size_t m_left_out = 0;
};

// "<file>:<line>:<column>: <message>", or "<file>: <message>" when the place
// is the whole file: the form compilers use, so editors jump to it.
std::string describe(const LoadError& error);

} // namespace kiv::content::files
