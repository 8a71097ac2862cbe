#pragma once

#include "toolkit/screen_fonts.h"

#include <memory>

namespace kiv::toolkit::qt {

// The font families Qt offers on this screen, read at the first question so
// that start-up does not pay for a list only the colour dialog reads. Needs a
// QGuiApplication.
std::shared_ptr<const ScreenFonts> system_screen_fonts();

} // namespace kiv::toolkit::qt
