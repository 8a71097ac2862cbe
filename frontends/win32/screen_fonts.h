#pragma once

#include "toolkit/screen_fonts.h"

#include <memory>

namespace kiv::toolkit::win32 {

// The font families installed for the screen, each name once, read with
// EnumFontFamiliesExW the first time they are asked for.
std::shared_ptr<const ScreenFonts> system_screen_fonts();

} // namespace kiv::toolkit::win32
