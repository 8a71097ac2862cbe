#pragma once

#include "content/files/read_result.h"

#include <optional>
#include <string>
#include <vector>

namespace kiv::content::files {

// Picks the question a selector names among the matching questions of a
// file, given their names in file order: one whose name is the selector's
// text, else the one with that number (from 1). Nothing, with `error` set to
// a sentence listing the choices, when none fits.
std::optional<std::size_t> select_question(const std::vector<std::string>& names,
                                           const QuestionSelector& selector, std::string& error);

// The file stem: the name without folder and extension.
std::string file_stem(const std::string& file_name);

// The sentences for files with questions but none that Kiv can take.
std::string no_matching_question_message(std::size_t questions);

} // namespace kiv::content::files
