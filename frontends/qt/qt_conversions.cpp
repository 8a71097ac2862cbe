#include "frontends/qt/qt_conversions.h"

#include "toolkit/base_names.h"

#include <QApplication>
#include <QWidget>
#include <cmath>

namespace kiv::toolkit::qt {

QString to_qstring(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString to_plain_text(const std::string& utf8) {
    QString text = to_qstring(utf8);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QRect to_pixels(const Rect& twips) {
    return {twips_to_pixels(twips.left), twips_to_pixels(twips.top), twips_to_pixels(twips.width),
            twips_to_pixels(twips.height)};
}

QColor to_qcolor(Colour c) {
    return QColor(red_of(c), green_of(c), blue_of(c));
}

int font_pixel_size(double points) {
    return std::max(1, static_cast<int>(std::lround(points_to_pixels(points))));
}

double shown_points(double points) {
    return font_pixel_size(points) * 72.0 / 96.0;
}

QFont to_qfont(const Font& f) {
    QFont font(to_qstring(f.name));
    font.setPixelSize(font_pixel_size(f.size_points));
    font.setBold(f.bold);
    // The Cyrillic character set needs no setting of its own: fontconfig picks
    // a face with the glyphs, and Qt falls back per character.
    return font;
}

QImage to_qimage(const Picture& picture) {
    if (!picture || picture->width <= 0 || picture->height <= 0 ||
        picture->pixels.size() <
            static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height))
        return {};
    // 0xAARRGGBB words are exactly QImage's ARGB32 layout: no copy.
    return QImage(reinterpret_cast<const uchar*>(picture->pixels.data()), picture->width,
                  picture->height, static_cast<qsizetype>(picture->width) * 4,
                  QImage::Format_ARGB32);
}

void set_palette_colour(QWidget& widget, QPalette::ColorRole role, std::optional<Colour> colour) {
    QPalette palette = widget.palette();
    const QPalette platform = QApplication::palette(&widget);
    // A disabled control keeps its background but greys its text, as a
    // disabled coloured button does on Windows.
    const bool text_role =
        role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (colour && !(text_role && group == QPalette::Disabled))
            palette.setColor(group, role, to_qcolor(*colour));
        else
            palette.setColor(group, role, platform.color(group, role));
    }
    widget.setPalette(palette);
}

} // namespace kiv::toolkit::qt
