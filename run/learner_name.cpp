// The rules for the name and the class the learner types before the test:
// they end up in file names and in the teacher's spreadsheet.
#include "run/learner_name.h"

#include "content/files/text_checks.h"

#include <utility>

namespace kiv::run {
namespace {

// C1 controls (U+0080 to U+009F) are two bytes in UTF-8: C2 80 to C2 9F.
bool has_c1_control(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) == 0xC2 &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    return false;
}

// The code point that starts at i of valid UTF-8, and its length.
std::pair<char32_t, std::size_t> code_at(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    return {code, length};
}

// Unicode's white space (but U+0085, a control, refused as such), and the
// characters of no width and of direction:
// none of them shows, so a name made of them is no name, and at its ends they
// would only make two names that look alike differ.
bool invisible(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || c == 0x205F ||
           (c >= 0x2060 && c <= 0x2069) || c == 0x3000 || c == 0xFEFF;
}

// Valid UTF-8 without what does not show at either end.
std::string_view trim_invisible(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const auto [code, length] = code_at(text, begin);
        if (!invisible(code))
            break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        if (!invisible(code_at(text, start).first))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

} // namespace

std::variant<std::string, Refusal> checked_learner_text(std::string_view typed,
                                                        std::string_view what) {
    namespace files = content::files;
    const std::string subject = "Полето „" + std::string(what) + "“";
    if (files::invalid_utf8_offset(typed) != std::string_view::npos)
        return Refusal{subject + " съдържа знаци, които не са текст. Напишете го отново."};
    const std::string_view text = trim_invisible(typed);
    if (text.empty())
        return Refusal{subject + " е празно. Попълнете го, за да се знае чий е резултатът."};
    if (files::has_control(text, false) || has_c1_control(text))
        return Refusal{subject +
                       " съдържа управляващ знак (табулация, нов ред или друг невидим знак). "
                       "Махнете го и напишете само букви, цифри и интервали."};
    const std::size_t length = files::code_points(text);
    if (length > learner_text_limit)
        return Refusal{subject + " има " + std::to_string(length) + " знака, а най-много са " +
                       std::to_string(learner_text_limit) + ". Съкратете го."};
    return std::string(text);
}

} // namespace kiv::run
