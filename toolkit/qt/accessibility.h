#pragma once

#include <QString>

class QWidget;

namespace kiv::toolkit::qt {

// Gives the widgets that Qt 6.4 presents wrongly their own accessible
// interfaces: a picture box is a picture, an announcer a notification. Once
// per program, after the QApplication exists.
void install_accessibility_hooks();

// Has a screen reader speak `text` at once, wherever the keyboard focus is in
// the window of `part`, without moving it. Nothing is said for a window that
// is not shown.
void announce(QWidget& part, const QString& text);

} // namespace kiv::toolkit::qt
