#pragma once

namespace kiv::run {

class Kiv;

// Carries the appearance list over to the main window: its background, the
// colours of its text areas and the font of its lists and explanation box.
// The buttons, the indicator, the pictures and the counter's font keep their
// own design.
void apply_appearance(Kiv& main_window);

} // namespace kiv::run
