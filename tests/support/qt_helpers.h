#pragma once

// Small helpers for the Qt tests: finding a control's widget, acting on it as
// the learner does, and reading what the learner sees.
#include "base/types.h"

#include <QAction>
#include <QColor>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QString>
#include <QTest>
#include <QWidget>
#include <string>

// A helper that failed has already reported why; the test stops there.
#define KIV_STEP(call)                                                                             \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

namespace kiv::test_support {

inline QColor qcolour(base::Colour c) {
    return QColor(base::red_of(c), base::green_of(c), base::blue_of(c));
}

inline QString qtext(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The widget a window view made for the named control, null if none.
template <typename W> W* control_widget(const QWidget& root, const std::string& name) {
    return root.findChild<W*>(qtext(name));
}

// A learner's mouse click on a row, scrolled into view first as the learner
// would scroll.
inline void click_row(QListWidget& list, int row, Qt::KeyboardModifiers modifiers = {}) {
    QListWidgetItem* item = list.item(row);
    QVERIFY2(item, "no such row");
    list.scrollToItem(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                      list.visualItemRect(item).center());
}

// The row the widget shows as selected, -1 for none.
inline int shown_selection(const QListWidget& list) {
    const auto items = list.selectedItems();
    return items.size() == 1 ? list.row(items.front()) : (items.isEmpty() ? -1 : -2);
}

// What the widget looks like on screen, pixel by pixel.
inline QColor pixel(QWidget& widget, QPoint at) {
    return widget.grab().toImage().pixelColor(at);
}

// Clicks a command of a window's menu bar where the learner sees it.
inline void click_menu(QMainWindow& window, const char* action_name) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(action_name));
    QVERIFY2(action != nullptr, action_name);
    QMenuBar* bar = window.menuBar();
    const QRect where = bar->actionGeometry(action);
    QVERIFY2(where.isValid(), action_name);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, where.center());
}

} // namespace kiv::test_support
