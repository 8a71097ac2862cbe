#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kiv::toolkit::qt {

// Gives the widgets that Qt 6.4 presents wrongly their own accessible
// interfaces: a picture box is a picture, an announcer a notification, a
// read-only line reads whole. Once per program, after the QApplication exists.
void install_accessibility_hooks();

// Runs `change` without telling assistive technology of the text selection or
// caret moves it makes in `widget`; everything else it changes is told.
void without_telling_selection(QWidget& widget, const std::function<void()>& change);

// Has a screen reader speak `text` at once, wherever the keyboard focus is in
// the window of `part`, without moving it. Nothing is said for a window that
// is not shown.
void announce(QWidget& part, const QString& text);

} // namespace kiv::toolkit::qt
