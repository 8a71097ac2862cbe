#pragma once

#include <string>

namespace kiv::app {

// Why the program could not start, in a message box titled "Kiv" that waits
// for the learner's OK. Needs a QApplication.
void show_error_box(const std::string& text);

// Whether a message box can be seen and answered: not on the offscreen
// platform, where a modal box would wait for ever.
bool error_box_can_be_answered();

} // namespace kiv::app
