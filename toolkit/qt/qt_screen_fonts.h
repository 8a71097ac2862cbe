#pragma once

#include "toolkit/screen_fonts.h"

#include <QStringList>

namespace kiv::toolkit::qt {

// The font families Qt offers on this screen, read once; needs a
// QGuiApplication.
class QtScreenFonts : public ScreenFonts {
public:
    QtScreenFonts();
    [[nodiscard]] int count() const override;
    [[nodiscard]] std::string name(int index) const override;

private:
    QStringList m_families;
};

} // namespace kiv::toolkit::qt
