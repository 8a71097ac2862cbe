#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace kiv::run {

// What the learner typed for the name or the class, checked: the text
// trimmed at both ends of white space and of characters that do not show,
// or one Bulgarian sentence saying what to mend. `what` names the field in
// the sentence ("Име", "Клас").
struct Refusal {
    std::string sentence;
};
std::variant<std::string, Refusal> checked_learner_text(std::string_view typed,
                                                        std::string_view what);

// The most characters a name or a class may have once trimmed.
inline constexpr std::size_t learner_text_limit = 100;

} // namespace kiv::run
