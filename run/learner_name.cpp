// The rules for the name and the class the learner types before the test:
// they end up in file names and in the teacher's spreadsheet.
#include "run/learner_name.h"

#include "content/files/import_text.h"
#include "content/files/text_checks.h"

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

} // namespace

std::variant<std::string, Refusal> checked_learner_text(std::string_view typed,
                                                        std::string_view what) {
    namespace files = content::files;
    const std::string subject = "Полето „" + std::string(what) + "“";
    if (files::invalid_utf8_offset(typed) != std::string_view::npos)
        return Refusal{subject + " съдържа знаци, които не са текст. Напишете го отново."};
    const std::string_view text = files::trim(typed);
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
