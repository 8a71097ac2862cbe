#include "toolkit/qt/option_button_view.h"

#include "toolkit/qt/qt_conversions.h"

#include <QPointer>
#include <QSignalBlocker>

namespace kiv::toolkit::qt {
namespace {

// Every option button is a tab stop, in the window's control order, as the
// native option buttons are. Qt keeps only the button that last had the
// focus in the Tab order of an exclusive group; this one gives the others
// their stop back.
class OptionWidget : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QRadioButton::focusInEvent(event);
        for (QRadioButton* b :
             parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
            b->setFocusPolicy(static_cast<Qt::FocusPolicy>(b->focusPolicy() | Qt::TabFocus));
    }
};

} // namespace

OptionButtonView::OptionButtonView(OptionButton& model, QWidget& client)
    : ControlView(model, new OptionWidget(&client)), m_option(&model) {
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
    mirror_all();
}

void OptionButtonView::mirror(Property p) {
    if (!model()) {
        return;
    }
    if (p == Property::Text)
        radio()->setText(to_qstring(m_option->caption()));
    else if (p == Property::Checked)
        show_checked();
    else
        ControlView::mirror(p);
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
}

} // namespace kiv::toolkit::qt
