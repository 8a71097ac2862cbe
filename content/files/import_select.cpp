/*
 * Helpers for readers of files with many questions. They pick the matching question a selector
 * names, give the file's stem, and word the error for a file that has questions but none Kiv
 * takes.
 */
#include "content/files/import_select.h"

#include "content/files/import_text.h"
#include "content/numbers.h"

#include <string>

namespace kiv::content::files {

std::optional<std::size_t> select_question(const std::vector<std::string>& names,
                                           const QuestionSelector& selector, std::string& error) {
    // Checked before the selector, so an empty selector on a file with no matching question is
    // still an error.
    if (names.empty()) {
        error = "Във файла няма въпрос за свързване.";
        return std::nullopt;
    }
    if (selector.empty()) {
        return 0;
    }
    // An exact name wins over a number, so a question named "3" is taken by name even when another
    // question is third.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == selector.text) {
            return i;
        }
    }
    const std::string& text = selector.text;
    // Six digits at most keep std::stoul from overflowing. "0", or a number above the count, falls
    // through to the error.
    if (text.size() <= 6 && text.find_first_not_of("0123456789") == std::string::npos) {
        const auto number = std::stoul(text);
        if (number >= 1 && number <= names.size()) {
            return number - 1;
        }
    }
    // The error lists the first 20 names and only counts the rest.
    constexpr std::size_t kListed = 20;
    error = "Във файла няма въпрос за свързване „" + valid_utf8(text) +
            "“. Изберете го по име или по номер от 1 до " + std::to_string(names.size()) +
            ". Въпросите за свързване са: ";
    for (std::size_t i = 0; i < names.size() && i < kListed; ++i) {
        error += (i ? ", " : "") + std::to_string(i + 1) + ". „" + names[i] + "“";
    }
    if (names.size() > kListed) {
        error += " и още " + std::to_string(names.size() - kListed);
    }
    error += ".";
    return std::nullopt;
}

std::string file_stem(const std::string& file_name) {
    const auto slash = file_name.find_last_of("/\\");
    std::string name = slash == std::string::npos ? file_name : file_name.substr(slash + 1);
    // Cuts at the first dot, so "a.b.gift" gives "a". A name that starts with a dot, such as
    // ".gift", is kept whole.
    const auto dot = name.find('.');
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

std::string no_matching_question_message(std::size_t questions) {
    return "Файлът има " + counted(static_cast<long long>(questions), "въпрос", "въпроса") +
           ", но нито един за свързване (matching), а Kiv провежда само такива. Изнесете "
           "въпрос за свързване.";
}

} // namespace kiv::content::files
