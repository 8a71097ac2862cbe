#include "frontends/qt/option_button_view.h"

#include "frontends/qt/qt_conversions.h"

#include <QPointer>
#include <QSignalBlocker>

namespace kiv::toolkit::qt {

OptionButtonView::OptionButtonView(OptionButton& model, QWidget& client)
    : ControlView(model, new QRadioButton(&client)), m_option(&model) {
    // clicked comes from the mouse, Space and the arrow keys that move
    // through the group; never from the program's setChecked.
    connect(radio(), &QRadioButton::clicked, this, [this] {
        if (!this->model())
            return;
        const QPointer<OptionButtonView> alive(this);
        m_option->click_by_user();
        if (alive)
            show_checked();
    });
    read_all_properties();
}

void OptionButtonView::property_changed(Property p) {
    if (!model()) {
        return;
    }
    if (p == Property::Text)
        radio()->setText(to_qstring(m_option->caption()));
    else if (p == Property::Checked)
        show_checked();
    else
        ControlView::property_changed(p);
}

void OptionButtonView::show_checked() {
    if (!model())
        return;
    QRadioButton* w = radio();
    const QSignalBlocker block(w);
    // Qt's own exclusivity would refuse to uncheck the checked button of the
    // group, and the model may well do that.
    const bool exclusive = w->autoExclusive();
    w->setAutoExclusive(false);
    w->setChecked(m_option->checked());
    w->setAutoExclusive(exclusive);

    // Tab stops at the group's chosen button, as on Windows; Qt would stop
    // at the one that last had the focus.
    auto tab_stop = [](QWidget* b, bool stop) {
        const int policy =
            stop ? b->focusPolicy() | Qt::TabFocus : b->focusPolicy() & ~Qt::TabFocus;
        b->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy));
    };
    const auto group =
        w->parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QRadioButton* b : group) {
        if (!b->autoExclusive())
            continue;
        if (m_option->checked())
            tab_stop(b, b == w);
        else if (b != w && b->isChecked())
            tab_stop(w, false);
    }
}

} // namespace kiv::toolkit::qt
