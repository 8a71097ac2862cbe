#pragma once

#include "toolkit/control.h"

#include <functional>
#include <string>

namespace kiv::toolkit {

// A command button. With a background colour it paints that colour itself.
class Button : public Control {
public:
    explicit Button(std::string name) : Control(ControlKind::Button, std::move(name)) {}

    [[nodiscard]] const std::string& caption() const { return m_caption; }
    void set_caption(std::string c) { update(m_caption, std::move(c), Property::Text); }

    // The learner pressed it (mouse, Space or Enter). A disabled or hidden
    // button cannot be pressed.
    void click_by_user() {
        if (enabled() && visible() && on_click)
            on_click();
    }

    std::function<void()> on_click;

private:
    std::string m_caption;
};

} // namespace kiv::toolkit
