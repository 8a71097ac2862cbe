/*
 * Qt widgets for a model's command button. CommandButton clicks on unmodified Enter or Return
 * while focused, and when coloured it paints a Windows-style raised face in the palette's Button
 * brush instead of the style's shading. ButtonView creates one in the client area, forwards user
 * clicks to the model, and maps the Text and Background properties onto the widget.
 */
#include "frontends/qt/button_view.h"

#include "frontends/qt/qt_conversions.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace kiv::toolkit::qt {

void CommandButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // The key is accepted even when the button is disabled, so Enter never passes to a parent.
        if (isEnabled())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::set_coloured(bool coloured) {
    m_coloured = coloured;
    update();
}

void CommandButton::paintEvent(QPaintEvent* event) {
    if (!m_coloured) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QBrush face = palette().brush(QPalette::Button);
    // The raised edge of a Windows command button, sunken while pressed.
    qDrawWinButton(&painter, rect(), palette(), isDown(), &face);
    // While pressed, the caption moves one pixel right and down to match the sunken edge.
    const QRect text_area = rect().translated(isDown() ? QPoint(1, 1) : QPoint());
    style()->drawItemText(&painter, text_area, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus rectangle is inset 4 pixels on each side, inside the raised edge.
        focus.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

ButtonView::ButtonView(Button& model, QWidget& client)
    : ControlView(model, new CommandButton(&client)), m_button(&model) {
    button()->setAutoDefault(false);
    // clicked comes only from the mouse, Space or Enter: the program never
    // clicks a button view.
    connect(button(), &QPushButton::clicked, this, [this] {
        // The model is null once the view has detached, so a click arriving after close is
        // dropped.
        if (this->model())
            m_button->click_by_user();
    });
    read_all_properties();
}

void ButtonView::property_changed(Property p) {
    if (!model())
        return;
    if (p == Property::Text) {
        button()->setText(to_qstring(m_button->caption()));
        return;
    }
    // This falls through so that the base class also sets the Button palette role and colour.
    if (p == Property::Background)
        static_cast<CommandButton*>(button())->set_coloured(m_button->background().has_value());
    ControlView::property_changed(p);
}

} // namespace kiv::toolkit::qt
