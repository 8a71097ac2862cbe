/*
 * Checks raw file bytes for well-formed UTF-8, turns a byte offset into a line and column, and
 * measures or inspects texts that are already valid, for the readers of test files.
 * `invalid_utf8_offset` is the strict decoder; `code_points`, `first_hidden_character` and
 * `position_at` instead count lead bytes or decode loosely, so they rely on text that has passed
 * it. `name_distance` backs the "did you mean" lookup, and `ErrorList` gathers errors, trims them
 * to the earliest and adds a closing note. `describe` formats each error for printing.
 */
#include "content/files/text_checks.h"

#include "content/files/limits.h"
#include "content/numbers.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace kiv::content::files {

// Each multi-byte sequence is decoded in full and the offset of its lead byte is returned at the
// first fault, so the reported place points at the start of the bad character.
std::size_t invalid_utf8_offset(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and above only values
        // past U+10FFFF. A lone continuation byte (0x80 to 0xBF) falls to the final else and fails
        // at once.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
            minimum = 0x10000;
        } else {
            return i;
        }
        // A sequence cut off by the end of the text fails at its lead byte.
        if (size - i < length) {
            return i;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = bytes[i + k];
            if ((next & 0xC0u) != 0x80u) {
                return i;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // For example, E0 80 80 decodes to 0, below the minimum 0x800, so it is an overlong form;
        // ED A0 80 decodes to 0xD800, a surrogate.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

std::optional<SourcePosition> first_invalid_utf8(std::string_view bytes) {
    const std::size_t bad = invalid_utf8_offset(bytes);
    if (bad == std::string_view::npos)
        return std::nullopt;
    return position_at(bytes, bad);
}

SourcePosition position_at(std::string_view bytes, std::size_t offset) {
    SourcePosition at{1, 1};
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++at.column;
        }
    }
    return at;
}

// Counts bytes that are not continuation bytes (10xxxxxx), which equals the code points only for
// valid UTF-8.
std::size_t code_points(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// Tabs and carriage returns pass along with newlines when line ends are allowed; any other byte
// below 0x20, and 0x7F, counts.
bool has_control(std::string_view text, bool line_ends_allowed) {
    return std::any_of(text.begin(), text.end(), [&](char c) {
        const auto u = static_cast<unsigned char>(c);
        if (line_ends_allowed && (c == '\n' || c == '\r' || c == '\t'))
            return false;
        return u < 0x20 || u == 0x7F;
    });
}

// The length comes from the lead byte alone, and the mask 0x3F >> (length - 1) gives 0x1F, 0x0F or
// 0x07 for lengths 2, 3 and 4. The inner loop stops at the end of the text, so a cut-off tail
// reads no further.
std::optional<HiddenCharacter> first_hidden_character(std::string_view utf8) {
    std::size_t index = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        ++index;
        i += length;
        if (code >= 0x80 && code <= 0x9F)
            return HiddenCharacter{code, index, "управляващ знак"};
        if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
            return HiddenCharacter{code, index, "знак за посока на текста"};
        if ((code >= 0x200B && code <= 0x200D) || code == 0x2060 || code == 0xFEFF)
            return HiddenCharacter{code, index, "знак с нулева ширина"};
    }
    return std::nullopt;
}

// Lengths that differ by more than the limit cannot come within it, and names over 64 bytes are
// refused, which keeps the table at most 65 by 65. Characters are compared byte by byte.
int name_distance(std::string_view a, std::string_view b, int limit) {
    const auto diff = static_cast<int>(a.size()) - static_cast<int>(b.size());
    if (diff > limit || -diff > limit || a.size() > 64 || b.size() > 64)
        return limit + 1;
    const std::size_t w = b.size() + 1;
    std::vector<int> d((a.size() + 1) * w);
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i * w] = static_cast<int>(i);
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min(
                {d[(i - 1) * w + j] + 1, d[i * w + j - 1] + 1, d[(i - 1) * w + j - 1] + cost});
            // An adjacent swap costs one edit, so "ab" against "ba" gives 1 instead of 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, d[(i - 2) * w + j - 2] + 1);
            d[i * w + j] = v;
        }
    }
    return std::min(d[a.size() * w + b.size()], limit + 1);
}

void ErrorList::add(SourcePosition where, std::string message) {
    add(LoadError{m_file, where, std::move(message)});
}

// Trimming waits until twice the kept number has gathered, so each sort drops at least half of
// what it sorts.
void ErrorList::add(LoadError error) {
    m_errors.push_back(std::move(error));
    if (m_errors.size() >= 2 * limits::reported_errors)
        keep_earliest();
}

// Errors already dropped count too, so the list stays full after a trim.
bool ErrorList::full() const {
    return m_errors.size() + m_left_out >= limits::reported_errors;
}

// Sorting only when twice the kept number has gathered keeps adding linear.
// The errors of a package name the files inside it, each taken in turn.
void ErrorList::keep_earliest() {
    // Sorting is stable, so errors at the same place keep the order they were added in.
    std::stable_sort(m_errors.begin(), m_errors.end(), [](const LoadError& a, const LoadError& b) {
        return std::tie(a.file, a.where.line, a.where.column) <
               std::tie(b.file, b.where.line, b.where.column);
    });
    if (m_errors.size() > limits::reported_errors) {
        m_left_out += m_errors.size() - limits::reported_errors;
        m_errors.resize(limits::reported_errors);
    }
}

// Moving out and then clearing, along with zeroing the count of left-out errors, leaves the list
// empty for reuse.
std::vector<LoadError> ErrorList::take(bool stopped_early) {
    keep_earliest();
    std::vector<LoadError> errors = std::move(m_errors);
    m_errors.clear();
    const std::string shown =
        "Показани са първите " + counted(static_cast<long long>(errors.size()), "грешка", "грешки");
    // A reader that stopped once the list was full gets the note that checking stopped; otherwise
    // the note gives the count of left-out errors, and with none left out no note is added.
    if (stopped_early && errors.size() >= limits::reported_errors)
        errors.push_back({m_file,
                          {},
                          shown + " и проверката спря; файлът може да има и още. Поправете "
                                  "показаните и проверете файла отново."});
    else if (m_left_out > 0)
        errors.push_back({m_file,
                          {},
                          shown + "; има още " +
                              counted(static_cast<long long>(m_left_out), "грешка", "грешки") +
                              ". Поправете показаните и проверете файла отново, за да видите "
                              "следващите."});
    m_left_out = 0;
    return errors;
}

// A line of 0 leaves the place out, and a column of 0 prints the line alone.
std::string describe(const LoadError& error) {
    std::string text = error.file;
    if (error.where.line > 0) {
        text += ':' + std::to_string(error.where.line);
        if (error.where.column > 0)
            text += ':' + std::to_string(error.where.column);
    }
    return text + ": " + error.message;
}

} // namespace kiv::content::files
