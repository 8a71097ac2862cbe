/*
 * Compares each Qt widget of an open window with the toolkit model it mirrors and reports the
 * first mismatch as readable text, or an empty string when they agree. window_differs checks the
 * window itself, then passes each control view's model and widget to control_differs. That
 * function checks common properties in a fixed order before the kind-specific content, and it
 * returns at the first difference. Colours are read in the palette role each kind paints in, and
 * the application palette is used when the model sets none.
 */
#include "support/qt_model_mirror.h"

#include "frontends/qt/control_view.h"
#include "frontends/qt/picture_box_view.h"
#include "frontends/qt/qt_conversions.h"
#include "support/qt_helpers.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/option_button.h"
#include "toolkit/picture_box.h"
#include "toolkit/slider.h"
#include "toolkit/text_box.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <optional>

namespace kiv::test_support {

namespace tk = kiv::toolkit;

namespace {

// Model strings are UTF-8 std::string; they are compared as QString through the front end's own
// conversion.
QString text_of(const std::string& utf8) {
    return tk::qt::to_qstring(utf8);
}

// The colour a widget must show for a role: the model's, or the platform's
// when the model has none.
QColor expected_colour(const QWidget& w, QPalette::ColorRole role, std::optional<tk::Colour> c) {
    // The application palette for this widget gives the colour it would have with nothing set,
    // read in the Active group like the comparisons.
    return c ? tk::qt::to_qcolor(*c) : QApplication::palette(&w).color(QPalette::Active, role);
}

} // namespace

// List and text boxes paint their background in Base, buttons in Button, and every other kind in
// Window; control_differs reads these same roles.
QPalette::ColorRole background_role(tk::ControlKind kind) {
    switch (kind) {
    case tk::ControlKind::ListBox:
    case tk::ControlKind::TextBox:
        return QPalette::Base;
    case tk::ControlKind::Button:
        return QPalette::Button;
    default:
        return QPalette::Window;
    }
}

// Pairs with background_role: Text for list and text boxes, ButtonText for buttons, WindowText
// otherwise.
QPalette::ColorRole foreground_role(tk::ControlKind kind) {
    switch (kind) {
    case tk::ControlKind::ListBox:
    case tk::ControlKind::TextBox:
        return QPalette::Text;
    case tk::ControlKind::Button:
        return QPalette::ButtonText;
    default:
        return QPalette::WindowText;
    }
}

QString control_differs(const tk::Control& model, QWidget& w) {
    const QString name = text_of(model.name());
    // Builds the message from the control's name, the property and both values; QDebug prints
    // rects, fonts, colours and sizes in Qt's own form.
    auto differs = [&](const char* what, const auto& shown, const auto& held) {
        QString s;
        QDebug(&s).nospace() << name << " " << what << ": shows " << shown << ", model holds "
                             << held;
        return s;
    };

    // isHidden reflects the widget's own hidden state, not its parents'; equal values here mean
    // the two disagree.
    if (w.isHidden() == model.visible())
        return differs("visible", !w.isHidden(), model.visible());
    if (w.isEnabled() != model.enabled())
        return differs("enabled", w.isEnabled(), model.enabled());
    if (w.geometry() != tk::qt::to_pixels(model.geometry()))
        return differs("geometry", w.geometry(), tk::qt::to_pixels(model.geometry()));
    if (w.toolTip() != text_of(model.tooltip()))
        return differs("tooltip", w.toolTip(), text_of(model.tooltip()));
    // Only family, pixel size and boldness are compared, so other font attributes may differ
    // without a report.
    const QFont font = tk::qt::to_qfont(model.font());
    if (w.font().family() != font.family() || w.font().pixelSize() != font.pixelSize() ||
        w.font().bold() != font.bold())
        return differs("font", w.font(), font);
    const auto bg = background_role(model.kind());
    if (w.palette().color(QPalette::Active, bg) != expected_colour(w, bg, model.background()))
        return differs("background", w.palette().color(QPalette::Active, bg),
                       expected_colour(w, bg, model.background()));
    const auto fg = foreground_role(model.kind());
    if (w.palette().color(QPalette::Active, fg) != expected_colour(w, fg, model.foreground()))
        return differs("text colour", w.palette().color(QPalette::Active, fg),
                       expected_colour(w, fg, model.foreground()));

    // Kind-specific checks cast the model by its kind and the widget with qobject_cast, so a
    // widget of the wrong class yields a message instead of a crash.
    switch (model.kind()) {
    case tk::ControlKind::ListBox: {
        const auto& list = static_cast<const tk::ListBox&>(model);
        auto* lw = qobject_cast<QListWidget*>(&w);
        if (lw == nullptr)
            return name + QStringLiteral(" is no list widget");
        if (lw->count() != list.count())
            return differs("count", lw->count(), list.count());
        // Rows are compared only after the counts match, so item(row) is never null here.
        for (int row = 0; row < list.count(); ++row)
            if (lw->item(row)->text() != text_of(list.text(row)))
                return differs(qPrintable(QStringLiteral("row %1").arg(row)), lw->item(row)->text(),
                               text_of(list.text(row)));
        if (shown_selection(*lw) != list.selected())
            return differs("selected row", shown_selection(*lw), list.selected());
        break;
    }
    case tk::ControlKind::Button: {
        const auto& button = static_cast<const tk::Button&>(model);
        auto* b = qobject_cast<QPushButton*>(&w);
        // A missing button reports an empty caption shown, so the message still names the expected
        // one.
        if (b == nullptr || b->text() != text_of(button.caption()))
            return differs("caption", b ? b->text() : QString(), text_of(button.caption()));
        break;
    }
    case tk::ControlKind::Label: {
        const auto& label = static_cast<const tk::Label&>(model);
        auto* l = qobject_cast<QLabel*>(&w);
        if (l == nullptr || l->text() != text_of(label.caption()))
            return differs("caption", l ? l->text() : QString(), text_of(label.caption()));
        break;
    }
    case tk::ControlKind::TextBox: {
        const auto& box = static_cast<const tk::TextBox&>(model);
        QString shown;
        QString held = text_of(box.text());
        // A multi-line box is compared with the model text in its plain-text form, and a
        // single-line box with the text converted directly.
        if (auto* edit = qobject_cast<QPlainTextEdit*>(&w)) {
            shown = edit->toPlainText();
            held = tk::qt::to_plain_text(box.text());
        } else if (auto* line = qobject_cast<QLineEdit*>(&w)) {
            shown = line->text();
        } else {
            return name + QStringLiteral(" is no text box");
        }
        if (shown != held)
            return differs("text", shown, held);
        break;
    }
    case tk::ControlKind::PictureBox: {
        const auto& box = static_cast<const tk::PictureBox&>(model);
        auto* p = qobject_cast<tk::qt::PictureWidget*>(&w);
        if (p == nullptr)
            return name + QStringLiteral(" is no picture widget");
        // The widget draws the model's own pixels, never a copy.
        const QImage held = tk::qt::to_qimage(box.picture());
        // Null on exactly one side is a difference; when both hold an image, the same pixel buffer
        // address and the same size are required, so an equal-looking copy still counts as
        // different.
        if (p->image().isNull() != held.isNull() ||
            (!held.isNull() &&
             (p->image().constBits() != held.constBits() || p->image().size() != held.size())))
            return differs("picture", p->image().size(), held.size());
        break;
    }
    case tk::ControlKind::OptionButton: {
        const auto& option = static_cast<const tk::OptionButton&>(model);
        auto* r = qobject_cast<QRadioButton*>(&w);
        // A failed cast reports unchecked as shown; the caption is compared only after r is known
        // to be non-null.
        if (r == nullptr || r->isChecked() != option.checked())
            return differs("checked", r && r->isChecked(), option.checked());
        if (r->text() != text_of(option.caption()))
            return differs("caption", r->text(), text_of(option.caption()));
        break;
    }
    case tk::ControlKind::Slider: {
        const auto& slider = static_cast<const tk::Slider&>(model);
        auto* s = qobject_cast<QSlider*>(&w);
        if (s == nullptr || s->value() != slider.value())
            return differs("value", s ? s->value() : -1, slider.value());
        break;
    }
    }
    return {};
}

QString window_differs(const tk::qt::WindowView& view) {
    const tk::Window& model = *view.model();
    const QString name = text_of(model.name());
    // Window-level checks come first: shown state, title, and the client area's background only
    // when the model sets one.
    if (view.isVisible() != model.shown())
        return name +
               QStringLiteral(" shown: %1, model %2").arg(view.isVisible()).arg(model.shown());
    if (view.windowTitle() != text_of(model.title()))
        return name + QStringLiteral(" title ") + view.windowTitle();
    if (model.background() && view.client_area()->palette().color(QPalette::Window) !=
                                  tk::qt::to_qcolor(*model.background()))
        return name + QStringLiteral(" background");
    // Each control view must carry both a model and a widget, and the first control that differs
    // ends the walk.
    for (const auto& control : view.control_views()) {
        if (control->model() == nullptr || control->widget() == nullptr)
            return name + QStringLiteral(": a control view without model or widget");
        if (QString d = control_differs(*control->model(), *control->widget()); !d.isEmpty())
            return d;
    }
    return {};
}

} // namespace kiv::test_support
