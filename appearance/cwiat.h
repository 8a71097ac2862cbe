#pragma once

#include "toolkit/screen_fonts.h"
#include "toolkit/window.h"

namespace kiv::run {
class Kiv;
}

namespace kiv::appearance {

// The colour and font dialog. Created anew at every opening; its load step
// runs in the constructor.
class Cwiat : public toolkit::Window {
public:
    Cwiat(run::Kiv& main_window, const toolkit::ScreenFonts& fonts);

private:
    run::Kiv& m_main;
    const toolkit::ScreenFonts& m_fonts;
};

} // namespace kiv::appearance
