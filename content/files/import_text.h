#pragma once

#include "content/files/authored_test.h"
#include "content/files/read_result.h"
#include "content/files/text_checks.h"
#include "content/files/warnings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text helpers the importers share: UTF-8, places in a file, lines.
namespace kiv::content::files {

// The text with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD, for echoing text from outside (a command line) in a message.
std::string valid_utf8(std::string_view text);

// The text without a leading UTF-8 byte order mark.
std::string_view without_bom(std::string_view text);

// Turns byte offsets of one text into line and column (code points, both from
// 1). Asking for offsets in increasing order costs the distance between them,
// so a reader that reports the place of every row stays linear.
class PositionCounter {
public:
    explicit PositionCounter(std::string_view text) : m_text(text) {}
    SourcePosition at(std::size_t offset);

private:
    std::string_view m_text;
    std::size_t m_offset = 0;
    SourcePosition m_position{1, 1};
};

// Lines split at CR LF, LF or CR.
std::vector<std::string> split_lines(std::string_view text);

// Each line followed by CR LF, as the instruction text of every test ends its
// lines; an empty text stays empty.
std::string with_crlf_lines(const std::vector<std::string>& lines);

// ASCII and Cyrillic letters in lower case, other characters as they are;
// enough to compare column names a teacher may capitalise.
std::string lower_case(std::string_view utf8);

// The path of a relative web address (a picture's src) as a file name: %xx
// decoded, a query ("?time=1") or fragment ("#a") left off.
std::string percent_decoded(std::string_view address);

// Spaces, tabs and line breaks removed at both ends.
std::string_view trim(std::string_view text);

// The first line, trimmed, that is neither blank nor, when `comment` is
// given, a comment starting with it.
std::string_view first_line(std::string_view text, std::string_view comment);

// The instruction of a test whose file gives none.
inline constexpr std::string_view kDefaultInstruction =
    "Свържете всяка фраза отляво с нейната двойка отдясно.\r\n";

// The instruction from a text's lines, each ended by CR LF; the default one
// when the text is empty.
std::string instruction_text(std::string_view text);

// Collects a test piece by piece, and the errors in the order they are found.
// A side is refused more phrases than the limit as it grows; the whole test is
// then checked as every test is (check_test), so that an imported test is
// judged exactly as Kiv's own file.
class AuthoredTestBuilder {
public:
    explicit AuthoredTestBuilder(std::string file_name)
        : m_file(std::move(file_name)), m_errors(m_file), m_warnings(m_file) {}

    void error(SourcePosition where, std::string message);
    // Kept with the test when it has no error.
    void warn(SourcePosition where, std::string message) {
        m_warnings.add(where, std::move(message));
    }
    bool failed() const { return !m_errors.empty(); }
    // Errors so far: a reader compares the count before and after a piece to
    // leave a piece with an error out of the test it checks further.
    std::size_t error_count() const { return m_errors.count(); }
    // What was read cannot be checked as a test (its columns or its pairs
    // are unknown): finish gives the errors only.
    void give_up_test() { m_given_up = true; }
    // So many errors that a reader had better stop: the teacher mends these
    // first.
    bool too_many_errors() const;

    void set_title(std::string title, SourcePosition where);
    void set_instruction(std::string instruction, SourcePosition where);
    void add_pair(AuthoredPair pair);
    void add_left_only(AuthoredPhrase phrase);
    void add_right_only(AuthoredPhrase phrase);

    std::size_t left_count() const { return m_test.pairs.size() + m_test.left_only.size(); }
    std::size_t right_count() const { return m_test.pairs.size() + m_test.right_only.size(); }

    // The test, or every error (the first few dozen); a test without a single
    // pair is an error at the end of the file. With errors, what was read
    // comes as the partial test, for the checks every test gets, unless the
    // reader stopped or gave it up, or it has no pair.
    ReadResult finish(SourcePosition end_of_file);

private:
    bool check_room(bool left, bool right, SourcePosition where);

    std::string m_file;
    AuthoredTest m_test;
    ErrorList m_errors;
    WarningList m_warnings;
    // A reader asked too_many_errors() and was told to stop.
    mutable bool m_stopped = false;
    bool m_given_up = false;
};

// One error as the whole result.
ReadResult import_error(const std::string& file, SourcePosition where, std::string message);
// A fault at a place after which nothing in the file can be read for sure
// (XML that is not well-formed, a byte that is not UTF-8): the one error, and
// the teacher is told that more may follow it.
ReadResult stopped_at(const std::string& file, SourcePosition where, std::string message);
std::string stopped_here(std::string message, SourcePosition where);

// The size check every importer makes before it reads a byte.
bool file_too_large(std::string_view bytes);
std::string file_too_large_message(std::string_view bytes);

// A file of a plain text kind is read only when it is within the size limit
// and UTF-8 throughout: otherwise the error, at the first byte that is not
// UTF-8, with `how_to_save` telling the teacher how to save it again.
std::optional<ReadResult> refuse_unreadable_text(const std::string& file, std::string_view bytes,
                                                 std::string_view how_to_save);

} // namespace kiv::content::files
