#include "toolkit/qt/qt_screen_fonts.h"

#include <QFontDatabase>

namespace kiv::toolkit::qt {

QtScreenFonts::QtScreenFonts() : m_families(QFontDatabase::families()) {}

int QtScreenFonts::count() const {
    return static_cast<int>(m_families.size());
}

std::string QtScreenFonts::name(int index) const {
    if (index < 0 || index >= count())
        return {};
    return m_families.at(index).toStdString();
}

} // namespace kiv::toolkit::qt
