#pragma once

// The layout of the main window's appearance list Cweta(0): the one place
// where its colours and fonts are kept between "Запис" and the next change.

#include "base/types.h"
#include "content/numbers.h"
#include "toolkit/list_box.h"

#include <cstdint>
#include <string>

namespace kiv::appearance {

constexpr int appearance_entry_count = 19;

constexpr int font_name_entry = 1;
constexpr int font_size_entry = 2;

// Colour targets: 0 the main window, 1 the text areas' background, 2 their
// text colour, 3 the buttons (kept, never applied).
constexpr int colour_target_count = 4;

// Target t keeps its colour at 4t+3 and its red, green and blue parts right
// after it.
constexpr int colour_entry(int target) {
    return 4 * target + 3;
}
constexpr int part_entry(int target, int part) {
    return colour_entry(target) + 1 + part;
}

// The 32-bit integer a colour or part entry holds.
inline std::int32_t read_colour(const toolkit::ListBox& list, int entry) {
    return static_cast<std::int32_t>(content::to_int(content::read_number(list.text(entry))));
}

// The points a size entry holds; a size may carry a fraction.
inline double read_points(const toolkit::ListBox& list, int entry) {
    return content::read_number(list.text(entry));
}

// Controls take colours as unsigned values; the highest byte plays no role.
constexpr base::Colour as_colour(std::int32_t value) {
    return static_cast<base::Colour>(value);
}

inline std::string colour_text(std::int32_t value) {
    return content::decimal(value);
}

} // namespace kiv::appearance
