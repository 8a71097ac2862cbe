#include "frontends/qt/text_box_view.h"

#include "frontends/qt/qt_conversions.h"
#include "frontends/qt/read_only_line.h"

#include <QAccessible>
#include <QSignalBlocker>

namespace kiv::toolkit::qt {
namespace {

QWidget* make_widget(const TextBox& model, QWidget& client) {
    if (model.multi_line()) {
        auto* edit = new QPlainTextEdit(&client);
        edit->setReadOnly(true);
        // A caret, as in a read-only Windows text box: the learner who tabs
        // here sees where the focus is, and can select and copy by keyboard.
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return edit;
    }
    QLineEdit* line = model.editable() ? new QLineEdit(&client) : new ReadOnlyLine(&client);
    line->setAlignment(model.centred() ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    return line;
}

void tell_text_again(QWidget& widget, const QString& text) {
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent event(&widget, 0, text, text);
    QAccessible::updateAccessibility(&event);
}

} // namespace

TextBoxView::TextBoxView(TextBox& model, QWidget& client)
    : ControlView(model, make_widget(model, client)), m_box(&model) {
    // Fonts are drawn in whole pixels; the box reports the size it really
    // shows, as a Windows text box reports the nearest size its font offers.
    model.set_font_size_rule(&shown_points);
    read_all_properties();
    if (QLineEdit* line = single_line(); line && model.editable()) {
        // Only the learner's own typing goes back: textEdited is not sent
        // for a text the model set.
        QObject::connect(line, &QLineEdit::textEdited, line, [this](const QString& text) {
            if (this->model())
                m_box->edit_by_user(text.toStdString());
        });
        QObject::connect(line, &QLineEdit::returnPressed, line, [this] {
            if (this->model())
                m_box->enter_by_user();
        });
    }
}

TextBoxView::~TextBoxView() {
    if (model())
        release_model();
}

void TextBoxView::release_model() {
    m_box->set_font_size_rule(nullptr);
}

QPlainTextEdit* TextBoxView::multi_line() const {
    return qobject_cast<QPlainTextEdit*>(widget());
}

QLineEdit* TextBoxView::single_line() const {
    return qobject_cast<QLineEdit*>(widget());
}

void TextBoxView::property_changed(Property p) {
    if (p != Property::Text || !model()) {
        ControlView::property_changed(p);
        return;
    }
    const QSignalBlocker block(widget());
    QString shown;
    if (QPlainTextEdit* edit = multi_line())
        shown = edit->toPlainText();
    else if (QLineEdit* line = single_line())
        shown = line->text();
    const QString text = multi_line() ? to_plain_text(m_box->text()) : to_qstring(m_box->text());
    if (text == shown) {
        // Qt tells assistive technology of a changed text only; the model
        // told this one again on purpose.
        if (!text.isEmpty())
            tell_text_again(*widget(), text);
        return;
    }
    if (QPlainTextEdit* edit = multi_line())
        edit->setPlainText(text);
    else if (QLineEdit* line = single_line())
        line->setText(text);
}

} // namespace kiv::toolkit::qt
