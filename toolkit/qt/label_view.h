#pragma once

#include "toolkit/label.h"
#include "toolkit/qt/control_view.h"

#include <QLabel>

namespace kiv::toolkit::qt {

// A caption on its own background; the text wraps at the label's width and
// starts at its top, as a Windows label draws it.
class LabelView : public ControlView {
public:
    LabelView(Label& model, QWidget& client);

    [[nodiscard]] QLabel* label() const { return static_cast<QLabel*>(widget()); }

protected:
    void property_changed(Property p) override;

private:
    Label* m_label;
};

} // namespace kiv::toolkit::qt
