#pragma once

#include "toolkit/control.h"

#include <functional>
#include <string>
#include <vector>

namespace kiv::toolkit {

// One of a group of option buttons; at most one of the group is checked.
// Checking from the program runs nothing; every learner click runs on_click,
// also on the button already checked.
class OptionButton : public Control {
public:
    explicit OptionButton(std::string name) : Control(ControlKind::OptionButton, std::move(name)) {}

    [[nodiscard]] const std::string& caption() const { return m_caption; }
    void set_caption(std::string c) { update(m_caption, std::move(c), Property::Text); }

    [[nodiscard]] bool checked() const { return m_checked; }
    void set_checked(bool v) {
        if (v)
            for (OptionButton* other : m_group)
                if (other != this)
                    other->update(other->m_checked, false, Property::Checked);
        update(m_checked, v, Property::Checked);
    }

    void click_by_user() {
        if (!enabled() || !visible())
            return;
        set_checked(true);
        if (on_click)
            on_click();
    }

    // Makes the buttons one group; each must outlive the others' use of it.
    static void group(const std::vector<OptionButton*>& buttons) {
        for (OptionButton* b : buttons)
            b->m_group = buttons;
    }

    std::function<void()> on_click;

private:
    std::string m_caption;
    bool m_checked = false;
    std::vector<OptionButton*> m_group;
};

} // namespace kiv::toolkit
