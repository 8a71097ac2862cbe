/*
 * Drives a program's Qt windows the way a learner would: each toolkit Window is mapped to its Qt
 * view through the program's desktop, and each control name to that view's native widget. Actions
 * send mouse clicks, key presses and typed text through QTest or direct events, and each one ends
 * in settle(), so painting and deferred deletions are done before the next query. Queries read
 * widget state back into standard and toolkit types: text, rows, selection, focus, colours and
 * pixels. Nothing throws: check() counts passes and records failures by description, and skip()
 * collects steps the driver cannot perform.
 */
#include "qt/qt_learner_driver.h"

#include "frontends/qt/qt_conversions.h"
#include "support/qt_helpers.h"
#include "support/qt_model_mirror.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

namespace kiv::test_support {

namespace tk = kiv::toolkit;

namespace {

// Alpha is dropped: only red, green and blue reach the toolkit colour.
tk::Colour colour_of(const QColor& c) {
    return tk::rgb(c.red(), c.green(), c.blue());
}

std::string text_of(const QString& text) {
    return text.toStdString();
}

} // namespace

// The program keeps a callback that counts into this driver; program_ended() reads that count and
// resets it.
QtLearnerDriver::QtLearnerDriver(app::Program& program) : m_desktop(&program.desktop()) {
    program.kiv().on_end_program = [this] { ++m_ends; };
}

// Only the desktop is rebound: the end-of-program callback stays with the program given to the
// constructor.
void QtLearnerDriver::use(app::Program& program) {
    m_desktop = &program.desktop();
}

tk::qt::WindowView* QtLearnerDriver::view_of(const tk::Window& window) const {
    // Null when no desktop is set or the window has no Qt view.
    return m_desktop ? m_desktop->view(window) : nullptr;
}

QWidget* QtLearnerDriver::native_control(const tk::Window& window,
                                         const std::string& control) const {
    const tk::qt::WindowView* v = view_of(window);
    return v ? v->native_control(control) : nullptr;
}

// A missing widget is recorded as a failure but still returned as null, so every caller must
// handle null.
QWidget* QtLearnerDriver::widget(const tk::Window& window, const std::string& control) {
    QWidget* w = native_control(window, control);
    if (w == nullptr)
        check(false, "a widget for " + control + " in the open window " + window.name());
    return w;
}

// processEvents does not run deferred deletions, so they are sent explicitly, and closed views are
// gone before the next lookup.
void QtLearnerDriver::settle() {
    // Paint what changed, and let closed windows' views go.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtLearnerDriver::click_row(const tk::Window& window, const std::string& list, int row) {
    auto* w = qobject_cast<QListWidget*>(widget(window, list));
    // A row outside 0 to count() - 1 is recorded as a failure instead of being clicked.
    if (w == nullptr || row < 0 || row >= w->count()) {
        check(false, list + " has a row " + std::to_string(row) + " to click");
        return;
    }
    test_support::click_row(*w, row);
    settle();
}

void QtLearnerDriver::click(const tk::Window& window, const std::string& control) {
    QWidget* w = widget(window, control);
    if (w == nullptr)
        return;
    // An option button takes a click on its round mark; elsewhere in its
    // width there may be nothing to click.
    const QPoint at =
        qobject_cast<QRadioButton*>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

void QtLearnerDriver::slide(const tk::Window& window, const std::string& slider, int value) {
    auto* s = qobject_cast<QSlider*>(widget(window, slider));
    if (s == nullptr)
        return;
    // By the keys, which reach any value exactly: Home or End, then page
    // steps and single steps up.
    s->setFocus(Qt::OtherFocusReason);
    // The maximum is reached with End alone.
    if (value == s->maximum()) {
        QTest::keyClick(s, Qt::Key_End);
    } else {
        QTest::keyClick(s, Qt::Key_Home);
        // With minimum 0, page step 10 and value 37: Home gives 0, three PageUp give 30, and the
        // loop below adds single steps until the value is at least 37.
        for (int i = 0; i < (value - s->minimum()) / s->pageStep(); ++i)
            QTest::keyClick(s, Qt::Key_PageUp);
        while (s->value() < value)
            QTest::keyClick(s, Qt::Key_Right);
    }
    settle();
}

void QtLearnerDriver::menu(const tk::Window& window, const std::string& caption) {
    tk::qt::WindowView* view = view_of(window);
    QMenuBar* bar = view ? view->menuBar() : nullptr;
    if (bar == nullptr) {
        check(false, window.name() + " has a menu bar");
        return;
    }
    for (QAction* action : bar->actions()) {
        // The caption must match the action's text exactly, including any mnemonic mark.
        if (action->text() == QString::fromStdString(caption)) {
            const QRect where = bar->actionGeometry(action);
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, where.center());
            settle();
            return;
        }
    }
    check(false, window.name() + " has the menu command " + caption);
}

void QtLearnerDriver::close_box(const tk::Window& window) {
    if (tk::qt::WindowView* view = view_of(window))
        view->close();
    // Runs even when there is no view, so events already queued are handled in either case.
    settle();
}

void QtLearnerDriver::focus(const tk::Window& window, const std::string& control) {
    QWidget* w = widget(window, control);
    if (w == nullptr)
        return;
    // The focus goes with the active window, as a click on the control
    // would make its window active.
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w->window()))
        check(false, window.name() + " becomes the active window");
    w->setFocus(Qt::OtherFocusReason);
    settle();
    if (QApplication::focusWidget() != w)
        check(false, control + " takes the keyboard focus");
}

void QtLearnerDriver::key(story::Key key, bool shift) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        check(false, "a widget has the keyboard focus");
        return;
    }
    Qt::Key k = Qt::Key_unknown;
    switch (key) {
    case story::Key::Tab:
        // Shift+Tab becomes Backtab and is still sent with the Shift modifier below.
        k = shift ? Qt::Key_Backtab : Qt::Key_Tab;
        break;
    case story::Key::Space:
        k = Qt::Key_Space;
        break;
    case story::Key::Enter:
        k = Qt::Key_Return;
        break;
    case story::Key::Escape:
        k = Qt::Key_Escape;
        break;
    case story::Key::Up:
        k = Qt::Key_Up;
        break;
    case story::Key::Down:
        k = Qt::Key_Down;
        break;
    case story::Key::Home:
        k = Qt::Key_Home;
        break;
    case story::Key::End:
        k = Qt::Key_End;
        break;
    }
    // A story key not listed in the switch is sent as Key_unknown.
    QTest::keyClick(focus, k, shift ? Qt::ShiftModifier : Qt::NoModifier);
    settle();
}

void QtLearnerDriver::type(const std::string& text) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        check(false, "a widget has the keyboard focus to type into");
        return;
    }
    // Each key press carries its letter: QTest::keyClicks knows Latin-1
    // letters only.
    for (const QChar c : QString::fromStdString(text)) {
        // The key code is Key_unknown, so a widget takes the character from the event's text; a
        // character outside the Basic Multilingual Plane is sent as two separate UTF-16 units.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(focus, &release);
    }
    settle();
}

bool QtLearnerDriver::is_open(const tk::Window& window) {
    const tk::qt::WindowView* view = view_of(window);
    // A view that is still bound to a model but hidden does not count as open.
    return view != nullptr && view->model() != nullptr && view->isVisible();
}

int QtLearnerDriver::open_windows_titled(const std::string& title) {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += w->isVisible() && w->windowTitle() == QString::fromStdString(title) ? 1 : 0;
    return count;
}

std::string QtLearnerDriver::title(const tk::Window& window) {
    const tk::qt::WindowView* view = view_of(window);
    return view ? text_of(view->windowTitle()) : std::string();
}

std::vector<std::string> QtLearnerDriver::menu_captions(const tk::Window& window) {
    std::vector<std::string> captions;
    // Only visible menu commands are listed, in menu-bar order.
    if (tk::qt::WindowView* view = view_of(window))
        for (const QAction* action : view->menuBar()->actions())
            if (action->isVisible())
                captions.push_back(text_of(action->text()));
    return captions;
}

std::string QtLearnerDriver::text(const tk::Window& window, const std::string& control) {
    QWidget* w = widget(window, control);
    // The first type that matches gives the text; QAbstractButton covers push and option buttons,
    // and any other widget gives an empty string.
    if (auto* label = qobject_cast<QLabel*>(w))
        return text_of(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return text_of(button->text());
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return text_of(line->text());
    if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        return text_of(box->toPlainText());
    return {};
}

std::vector<std::string> QtLearnerDriver::rows(const tk::Window& window, const std::string& list) {
    std::vector<std::string> shown;
    if (auto* w = qobject_cast<QListWidget*>(widget(window, list)))
        for (int row = 0; row < w->count(); ++row)
            shown.push_back(text_of(w->item(row)->text()));
    return shown;
}

int QtLearnerDriver::selected_row(const tk::Window& window, const std::string& list) {
    auto* w = qobject_cast<QListWidget*>(widget(window, list));
    // -1 when the control is missing or not a list.
    return w ? shown_selection(*w) : -1;
}

bool QtLearnerDriver::enabled(const tk::Window& window, const std::string& control) {
    QWidget* w = widget(window, control);
    return w && w->isEnabled();
}

bool QtLearnerDriver::visible(const tk::Window& window, const std::string& control) {
    QWidget* w = widget(window, control);
    return w && w->isVisible();
}

bool QtLearnerDriver::checked(const tk::Window& window, const std::string& option) {
    auto* w = qobject_cast<QRadioButton*>(widget(window, option));
    return w && w->isChecked();
}

int QtLearnerDriver::slider_value(const tk::Window& window, const std::string& slider) {
    auto* w = qobject_cast<QSlider*>(widget(window, slider));
    return w ? w->value() : -1;
}

std::string QtLearnerDriver::tooltip(const tk::Window& window, const std::string& control) {
    QWidget* w = widget(window, control);
    return w ? text_of(w->toolTip()) : std::string();
}

std::string QtLearnerDriver::accessible_name(const tk::Window& window, const std::string& control) {
    QWidget* w = widget(window, control);
    QAccessibleInterface* read = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    // Empty when there is no widget or no accessible interface for it.
    return read ? text_of(read->text(QAccessible::Name)) : std::string();
}

std::optional<std::vector<std::string>> QtLearnerDriver::spoken() {
    // The offscreen platform has no accessibility bridge: QAccessible stays
    // inactive there and the program announces nothing. The screen-reader
    // test hears the announcements over AT-SPI (tests/accessibility).
    return std::nullopt;
}

std::string QtLearnerDriver::focused(const tk::Window& window) {
    // The focus may sit on a part of a control's widget.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
        if (const tk::Control* c = window.find(text_of(w->objectName()));
            c != nullptr && native_control(window, c->name()) == w)
            return c->name();
    return {};
}

tk::Colour QtLearnerDriver::background(const tk::Window& window, const std::string& control) {
    QWidget* w = widget(window, control);
    const tk::Control* model = window.find(control);
    if (w == nullptr || model == nullptr)
        return story::unreadable_colour;
    // Reads the Active palette group, with the role chosen by background_role for the control's
    // kind.
    return colour_of(w->palette().color(QPalette::Active, background_role(model->kind())));
}

tk::Colour QtLearnerDriver::pixel(const tk::Window& window, const std::string& control, int x,
                                  int y) {
    QWidget* w = nullptr;
    // An empty control name means the window's own client area.
    if (control.empty()) {
        const tk::qt::WindowView* view = view_of(window);
        w = view ? view->client_area() : nullptr;
    } else {
        w = widget(window, control);
    }
    if (w == nullptr)
        return story::unreadable_colour;
    // Inside the frame, where the native client area is.
    const QRect inside = w->contentsRect();
    const QImage image = w->grab().toImage();
    // Negative coordinates count back from the far edge: with a contents rectangle from x 2 to
    // 101, x 0 reads column 2 and x -1 reads column 101.
    const QPoint at(x < 0 ? inside.right() + 1 + x : inside.left() + x,
                    y < 0 ? inside.bottom() + 1 + y : inside.top() + y);
    // A point outside the contents rectangle or outside the grabbed image gives unreadable_colour
    // instead of a colour.
    if (!inside.contains(at) || !image.rect().contains(at))
        return story::unreadable_colour;
    return colour_of(image.pixelColor(at));
}

bool QtLearnerDriver::program_ended() {
    const bool ended = m_ends > 0;
    // Resetting makes each end reported once; two ends between calls still read as one.
    m_ends = 0;
    return ended;
}

std::string QtLearnerDriver::differs_from_model(const tk::Window& window) {
    const tk::qt::WindowView* view = view_of(window);
    // A view bound to a different window's model is reported the same way as no view at all.
    if (view == nullptr || view->model() != &window)
        return window.name() + " has no view";
    return text_of(window_differs(*view));
}

void QtLearnerDriver::skip(const std::string& what) {
    m_skipped.append(QString::fromStdString(what));
    // Logged as well as kept, so skipped steps show in the test's output.
    qInfo("skip %s", what.c_str());
}

void QtLearnerDriver::check(bool ok, const std::string& what) {
    // Never stops the test: passes are counted and each failure's description is kept.
    if (ok)
        ++m_passed;
    else
        m_failures.append(QString::fromStdString(what));
}

} // namespace kiv::test_support
