#pragma once

#include <string>

namespace kiv::app {

// What went wrong, in a box that fits on the screen however long the text:
// the text scrolls, and the OK button is always in sight. Its text control
// has the id a message box gives its own (0xFFFF), so that whatever reads a
// message box reads this one alike.
void show_error_box(const std::string& utf8_text);

} // namespace kiv::app
