#pragma once

#include "frontends/qt/control_view.h"
#include "toolkit/slider.h"

#include <QSlider>

namespace kiv::toolkit::qt {

// A horizontal slider. Only the learner's drags, clicks on the track, wheel
// turns and key steps reach the model, through QAbstractSlider's actions.
class SliderView : public ControlView {
public:
    SliderView(Slider& model, QWidget& client);

    [[nodiscard]] QSlider* slider() const { return static_cast<QSlider*>(widget()); }

protected:
    void property_changed(Property p) override;

private:
    void learner_moved();

    Slider* m_slider;
};

} // namespace kiv::toolkit::qt
