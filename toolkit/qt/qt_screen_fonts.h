#pragma once

#include "toolkit/screen_fonts.h"

#include <QStringList>
#include <optional>

namespace kiv::toolkit::qt {

// The font families Qt offers on this screen, read at the first question so
// that start-up does not pay for a list only the colour dialog reads. Needs a
// QGuiApplication.
class QtScreenFonts : public ScreenFonts {
public:
    [[nodiscard]] int count() const override;
    [[nodiscard]] std::string name(int index) const override;

private:
    const QStringList& families() const;

    mutable std::optional<QStringList> m_families;
};

} // namespace kiv::toolkit::qt
