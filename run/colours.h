#pragma once

// The main window's designed colours. The appearance settings may recolour
// the window, the lists and their text later; these are where it starts.

#include "toolkit/types.h"

namespace kiv::run::colours {

using toolkit::rgb;

constexpr toolkit::Colour window = rgb(0, 128, 0);              // dark green
constexpr toolkit::Colour remaining_count = rgb(255, 192, 128); // light orange
constexpr toolkit::Colour explanation = rgb(224, 224, 224);     // light grey
constexpr toolkit::Colour record_button = rgb(255, 128, 0);     // "Избрах": orange
constexpr toolkit::Colour withdraw_button = rgb(255, 255, 128); // "Върни": pale yellow
constexpr toolkit::Colour evaluate_button = rgb(192, 192, 255); // "Оцени": pale blue
constexpr toolkit::Colour explain_button = rgb(0, 192, 0);      // "Обясни": green
// The correct/wrong indicator beside the answer lines.
constexpr toolkit::Colour indicator_correct = rgb(0, 255, 0); // green, "ДА"
constexpr toolkit::Colour indicator_wrong = rgb(255, 0, 0);   // red, "НЕ"

} // namespace kiv::run::colours
