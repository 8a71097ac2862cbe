/*
 * A ScreenFonts whose count and names come from QFontDatabase's family list. The list is fetched
 * at the first question and kept for the object's life. system_screen_fonts makes a new object on
 * each call.
 */
#include "frontends/qt/screen_fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <optional>

namespace kiv::toolkit::qt {
namespace {

class QtScreenFonts final : public ScreenFonts {
public:
    [[nodiscard]] int count() const override { return static_cast<int>(families().size()); }

    [[nodiscard]] std::string name(int index) const override {
        // An index out of range gives an empty name.
        if (index < 0 || index >= count())
            return {};
        return families().at(index).toStdString();
    }

private:
    const QStringList& families() const {
        if (!m_families)
            m_families = QFontDatabase::families();
        return *m_families;
    }

    mutable std::optional<QStringList> m_families;
};

} // namespace

std::shared_ptr<const ScreenFonts> system_screen_fonts() {
    return std::make_shared<QtScreenFonts>();
}

} // namespace kiv::toolkit::qt
