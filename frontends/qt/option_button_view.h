#pragma once

#include "frontends/qt/control_view.h"
#include "toolkit/option_button.h"

#include <QRadioButton>

namespace kiv::toolkit::qt {

// An option button of a group. The model keeps the group's one checked
// button; the widget only shows it.
class OptionButtonView : public ControlView {
public:
    OptionButtonView(OptionButton& model, QWidget& client);

    [[nodiscard]] QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }

protected:
    void property_changed(Property p) override;

private:
    void show_checked();

    OptionButton* m_option;
};

} // namespace kiv::toolkit::qt
