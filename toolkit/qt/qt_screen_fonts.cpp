/*
 * Reads Qt's list of font families on first use and keeps it. name returns an empty string for any
 * index out of range.
 */
#include "toolkit/qt/qt_screen_fonts.h"

#include <QFontDatabase>

namespace kiv::toolkit::qt {

const QStringList& QtScreenFonts::families() const {
    // Cached after the first call, so fonts added later are not seen.
    if (!m_families)
        m_families = QFontDatabase::families();
    return *m_families;
}

int QtScreenFonts::count() const {
    return static_cast<int>(families().size());
}

std::string QtScreenFonts::name(int index) const {
    if (index < 0 || index >= count())
        return {};
    return families().at(index).toStdString();
}

} // namespace kiv::toolkit::qt
