#pragma once

#include <string>
#include <string_view>

namespace kiv::platform {

// Alphabetical order of the user's language, ignoring case: negative when a
// sorts before b, 0 when they are equal for sorting, positive otherwise.
// Texts are UTF-8.
int collate(std::string_view a, std::string_view b);

// The same order, except that a run of digits counts as the number it
// writes: "2" before "10", "Глава 9" before "глава 12".
int collate_numbers(std::string_view a, std::string_view b);

// The language collate() follows, a locale name such as "bg" or "bg_BG".
// Empty means the user's default. Tests fix it so that the order is known.
void set_collation_locale(const std::string& locale);

} // namespace kiv::platform
