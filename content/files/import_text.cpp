/*
 * Text helpers shared by the importers, together with the builder that gathers a test as a reader
 * finds it. valid_utf8 and refuse_unreadable_text both rely on invalid_utf8_offset to find the
 * first byte that is not UTF-8. PositionCounter turns byte offsets into lines and columns, walking
 * forward and keeping its place between calls. AuthoredTestBuilder gathers the title, instruction,
 * pairs and one-sided phrases, and records errors and warnings. Its finish hands back the test,
 * the errors, or the errors with the partial test. import_error, stopped_at and the size helpers
 * build results that are one error only.
 */
#include "content/files/import_text.h"

#include "content/files/checks.h"
#include "content/files/limits.h"

#include <string>
#include <utility>

namespace kiv::content::files {

std::string valid_utf8(std::string_view text) {
    std::string valid;
    while (!text.empty()) {
        // Each round copies the text up to the first bad byte and puts U+FFFD in place of that one
        // byte. The scan then resumes right after it.
        const std::size_t bad = invalid_utf8_offset(text);
        if (bad == std::string_view::npos) {
            valid += text;
            break;
        }
        valid += text.substr(0, bad);
        valid += "\xEF\xBF\xBD";
        text.remove_prefix(bad + 1);
    }
    return valid;
}

std::string_view without_bom(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    return text;
}

SourcePosition PositionCounter::at(std::size_t offset) {
    // An earlier offset restarts the count from the beginning, so the cost stays linear only while
    // offsets increase.
    if (offset < m_offset) {
        m_offset = 0;
        m_position = {1, 1};
    }
    // An offset past the end gives the position at the end of the text.
    if (offset > m_text.size()) {
        offset = m_text.size();
    }
    for (; m_offset < offset; ++m_offset) {
        const char c = m_text[m_offset];
        if (c == '\n') {
            // A CR before it already began the new line.
            if (m_offset == 0 || m_text[m_offset - 1] != '\r') {
                ++m_position.line;
            }
            m_position.column = 1;
        } else if (c == '\r') {
            ++m_position.line;
            m_position.column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) {
            ++m_position.column;
        }
    }
    return m_position;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // CR LF is one break: the LF is skipped so that it does not end an extra empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    // The last piece is always added. "a\n" gives "a" and "", and an empty text gives one empty
    // line.
    lines.emplace_back(text.substr(start));
    return lines;
}

std::string with_crlf_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string instruction_text(std::string_view text) {
    // A blank text gives the default instruction. Otherwise a trailing break becomes an empty last
    // line, so "a\n" gives "a\r\n\r\n".
    if (trim(text).empty()) {
        return std::string(kDefaultInstruction);
    }
    return with_crlf_lines(split_lines(text));
}

std::string lower_case(std::string_view utf8) {
    std::string lower(utf8);
    // Works byte by byte. After a Cyrillic lead byte, i also steps over its second byte, which is
    // never then taken for an ASCII letter. "Я" (D0 AF) becomes D1 8F.
    for (std::size_t i = 0; i < lower.size(); ++i) {
        auto c = static_cast<unsigned char>(lower[i]);
        if (c >= 'A' && c <= 'Z') {
            lower[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xD0 && i + 1 < lower.size()) {
            // А..П (D0 90..9F) to а..п (D0 B0..BF); Р..Я (D0 A0..AF) to р..я (D1 80..8F).
            auto next = static_cast<unsigned char>(lower[i + 1]);
            if (next >= 0x90 && next <= 0x9F) {
                lower[i + 1] = static_cast<char>(next + 0x20);
            } else if (next >= 0xA0 && next <= 0xAF) {
                lower[i] = static_cast<char>(0xD1);
                lower[i + 1] = static_cast<char>(next - 0x20);
            }
            ++i;
        }
    }
    return lower;
}

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string percent_decoded(std::string_view address) {
    // The query or fragment is cut before decoding, so an encoded "%3F" stays part of the name.
    address = address.substr(0, address.find_first_of("?#"));
    std::string name;
    for (std::size_t i = 0; i < address.size(); ++i) {
        // Only a "%" followed by two hex digits is decoded: "a%20b" gives "a b". "%2" at the end,
        // or "%zz", is copied as it is.
        if (address[i] == '%' && i + 2 < address.size() && hex_value(address[i + 1]) >= 0 &&
            hex_value(address[i + 2]) >= 0) {
            name.push_back(
                static_cast<char>(hex_value(address[i + 1]) * 16 + hex_value(address[i + 2])));
            i += 2;
        } else {
            name.push_back(address[i]);
        }
    }
    return name;
}

std::string_view trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    // A text that is all blanks gives an empty view. Otherwise the last non-blank exists, because
    // the first one does.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string_view first_line(std::string_view text, std::string_view comment) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = trim(text.substr(start, end - start));
        // The comment prefix is compared after trimming, so indented comment lines are skipped
        // too. An empty `comment` skips only blank lines.
        if (!line.empty() && (comment.empty() || line.substr(0, comment.size()) != comment)) {
            return line;
        }
        // After the CR of a CR LF pair, the next slice starts at the LF and is blank, so it is
        // skipped.
        start = end + 1;
    }
    return {};
}

void AuthoredTestBuilder::error(SourcePosition where, std::string message) {
    m_errors.add(where, std::move(message));
}

bool AuthoredTestBuilder::too_many_errors() const {
    // Once the error list is full the flag stays set. A later call still says stop, and finish
    // sees that the reader stopped.
    m_stopped = m_stopped || m_errors.full();
    return m_stopped;
}

void AuthoredTestBuilder::set_title(std::string title, SourcePosition where) {
    m_test.title = std::move(title);
    m_test.title_where = where;
}

void AuthoredTestBuilder::set_instruction(std::string instruction, SourcePosition where) {
    m_test.instruction = std::move(instruction);
    m_test.instruction_where = where;
}

bool AuthoredTestBuilder::check_room(bool left, bool right, SourcePosition where) {
    // A pair needs room on both sides, while a one-sided phrase needs room on its own side.
    // Testing with >= before the phrase is added lets a side reach the limit exactly. The piece
    // that would pass it is dropped, and an error is recorded.
    if ((left && left_count() >= static_cast<std::size_t>(limits::phrases_per_side)) ||
        (right && right_count() >= static_cast<std::size_t>(limits::phrases_per_side))) {
        error(where, "Тестът има повече от " +
                         std::to_string(static_cast<std::size_t>(limits::phrases_per_side)) +
                         " фрази от едната страна. Разделете го на няколко теста.");
        return false;
    }
    return true;
}

void AuthoredTestBuilder::add_pair(AuthoredPair pair) {
    if (check_room(true, true, pair.where)) {
        m_test.pairs.push_back(std::move(pair));
    }
}

void AuthoredTestBuilder::add_left_only(AuthoredPhrase phrase) {
    if (check_room(true, false, phrase.where)) {
        m_test.left_only.push_back(std::move(phrase));
    }
}

void AuthoredTestBuilder::add_right_only(AuthoredPhrase phrase) {
    if (check_room(false, true, phrase.where)) {
        m_test.right_only.push_back(std::move(phrase));
    }
}

ReadResult AuthoredTestBuilder::finish(SourcePosition end_of_file) {
    // The no-pair error is added only when nothing else went wrong, so it never piles onto the
    // reader's own errors.
    if (m_errors.empty() && m_test.pairs.empty()) {
        error(end_of_file, "Във файла няма нито една двойка от лява и дясна фраза. "
                           "Добавете поне една двойка.");
    }
    ReadResult result;
    // check_test judges only a test that was read without errors. Otherwise the reader's errors
    // are returned, marked as stopped when the reader stopped.
    if (m_errors.empty()) {
        result.errors = check_test(m_test, m_file);
    } else {
        result.errors = m_errors.take(m_stopped);
    }
    if (result.errors.empty()) {
        result.test = std::move(m_test);
        // Warnings come back only with a finished test.
        result.warnings = m_warnings.take(result.more_warnings);
    } else if (!m_stopped && !m_given_up && !m_test.pairs.empty() &&
               result.errors.size() < limits::reported_errors) {
        // Checked again with the pictures; what the checks said already
        // stands at the same places and is not said twice.
        result.partial = std::move(m_test);
    }
    return result;
}

ReadResult import_error(const std::string& file, SourcePosition where, std::string message) {
    ReadResult result;
    result.errors.push_back({file, where, std::move(message)});
    return result;
}

std::string stopped_here(std::string message, SourcePosition where) {
    // The note is added only when the place has a line above zero; an error with no place is left
    // as it is.
    if (where.line > 0)
        message += " Проверката спира тук: след това място може да има и други грешки.";
    return message;
}

ReadResult stopped_at(const std::string& file, SourcePosition where, std::string message) {
    return import_error(file, where, stopped_here(std::move(message), where));
}

bool file_too_large(std::string_view bytes) {
    return bytes.size() > limits::file_bytes;
}

std::string file_too_large_message(std::string_view bytes) {
    return "Файлът има " + std::to_string(bytes.size()) + " байта, а Kiv чете тестове до " +
           std::to_string(limits::file_bytes / (1024 * 1024)) +
           " MiB. Разделете теста на няколко файла.";
}

std::optional<ReadResult> refuse_unreadable_text(const std::string& file, std::string_view bytes,
                                                 std::string_view how_to_save) {
    if (file_too_large(bytes)) {
        return import_error(file, {}, file_too_large_message(bytes));
    }
    // A leading BOM is skipped before the UTF-8 check, and the bad byte's line and column are
    // counted from after it.
    const std::string_view text = without_bom(bytes);
    const std::size_t bad = invalid_utf8_offset(text);
    if (bad == std::string_view::npos) {
        return std::nullopt;
    }
    PositionCounter positions(text);
    return stopped_at(file, positions.at(bad), "Файлът не е в UTF-8. " + std::string(how_to_save));
}

} // namespace kiv::content::files
