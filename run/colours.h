#pragma once

// The main window's designed colours. The appearance settings may recolour
// the window, the lists and their text later; these are where it starts.

#include "base/types.h"

namespace kiv::run::colours {

using base::rgb;

constexpr base::Colour window = rgb(0, 128, 0);              // dark green
constexpr base::Colour remaining_count = rgb(255, 192, 128); // light orange
constexpr base::Colour explanation = rgb(224, 224, 224);     // light grey
constexpr base::Colour record_button = rgb(255, 128, 0);     // "Избрах": orange
constexpr base::Colour withdraw_button = rgb(255, 255, 128); // "Върни": pale yellow
constexpr base::Colour evaluate_button = rgb(192, 192, 255); // "Оцени": pale blue
constexpr base::Colour explain_button = rgb(0, 192, 0);      // "Обясни": green
// The correct/wrong indicator beside the answer lines.
constexpr base::Colour indicator_correct = rgb(0, 255, 0); // green, "ДА"
constexpr base::Colour indicator_wrong = rgb(255, 0, 0);   // red, "НЕ"

} // namespace kiv::run::colours
