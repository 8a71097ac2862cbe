#pragma once

// Turning the models' plain values (UTF-8 text, twips, colour values, fonts by
// name and points) into Qt's. Every view converts through here, so a twip
// means the same number of pixels everywhere.
#include "toolkit/base_names.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace kiv::toolkit::qt {

QString to_qstring(const std::string& utf8);
// Multi-line texts come with CR LF line ends; Qt wants bare line feeds.
QString to_plain_text(const std::string& utf8);

QRect to_pixels(const Rect& twips);

QColor to_qcolor(Colour c);

// Sized in pixels at 96 dpi, so the layout in twips and the text agree on any
// X server's resolution.
QFont to_qfont(const Font& f);
int font_pixel_size(double points);
// The size the font really has once rounded to whole pixels.
double shown_points(double points);

// A view of the model's pixels; `picture` must outlive the image.
QImage to_qimage(const Picture& picture);

// Sets a widget's colour role to the model's colour, or back to the
// platform's default when the model has none.
void set_palette_colour(QWidget& widget, QPalette::ColorRole role, std::optional<Colour> colour);

} // namespace kiv::toolkit::qt
