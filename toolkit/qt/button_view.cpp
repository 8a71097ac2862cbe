/*
 * The Qt view of a command button. CommandButton makes unmodified Enter and Return click it, and
 * ButtonView passes each click to the model's press and mirrors the caption.
 */
#include "toolkit/qt/button_view.h"

#include "toolkit/qt/qt_conversions.h"

#include <QKeyEvent>

namespace kiv::toolkit::qt {

void CommandButton::keyPressEvent(QKeyEvent* event) {
    // The key is accepted even when the button is disabled, so it goes no further.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        if (isEnabled())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

ButtonView::ButtonView(Button& model, QWidget& client)
    : ControlView(model, new CommandButton(&client)), m_button(&model) {
    button()->setAutoDefault(false);
    // clicked comes only from the mouse, Space or Enter: the program never
    // clicks a button view.
    connect(button(), &QPushButton::clicked, this, [this] {
        // Once forget_model has run, the click is dropped.
        if (this->model())
            m_button->press();
    });
    mirror_all();
}

void ButtonView::mirror(Property p) {
    if (p == Property::Text && model())
        button()->setText(to_qstring(m_button->caption()));
    else
        ControlView::mirror(p);
}

} // namespace kiv::toolkit::qt
