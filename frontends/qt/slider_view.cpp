#include "frontends/qt/slider_view.h"

#include <QPointer>
#include <QSignalBlocker>

namespace kiv::toolkit::qt {

SliderView::SliderView(Slider& model, QWidget& client)
    : ControlView(model, new QSlider(Qt::Horizontal, &client)), m_slider(&model) {
    QSlider* w = slider();
    w->setRange(model.minimum(), model.maximum());
    w->setSingleStep(1);
    w->setPageStep(Slider::kPageStep);
    w->setTickPosition(QSlider::TicksBelow);
    w->setTickInterval(16);
    // actionTriggered fires for every learner move, before the value is
    // applied; valueChanged would fire for the program's own changes too.
    connect(w, &QSlider::actionTriggered, this, [this](int) { learner_moved(); });
    read_all_properties();
}

void SliderView::learner_moved() {
    if (!model())
        return;
    const QPointer<SliderView> alive(this);
    m_slider->move_by_user(slider()->sliderPosition());
    // The model may refuse or clamp the move; Qt applies whatever position is
    // left here once this slot returns.
    if (alive && model())
        slider()->setSliderPosition(m_slider->value());
}

void SliderView::property_changed(Property p) {
    if (p == Property::Value && model()) {
        const QSignalBlocker block(slider());
        slider()->setValue(m_slider->value());
    } else {
        ControlView::property_changed(p);
    }
}

} // namespace kiv::toolkit::qt
