#pragma once

#include "toolkit/control.h"

#include <functional>
#include <string>

namespace kiv::toolkit {

// A text box the learner can read and scroll but not edit.
class TextBox : public Control {
public:
    explicit TextBox(std::string name) : Control(ControlKind::TextBox, std::move(name)) {}

    [[nodiscard]] const std::string& text() const { return m_text; }
    void set_text(std::string t) { update(m_text, std::move(t), Property::Text); }
    // Sets the text and tells the views even when it stays the same, so that
    // assistive technology says it again (a verdict repeated for a new line).
    void tell_text(std::string t) {
        m_text = std::move(t);
        changed.emit(Property::Text);
    }

    [[nodiscard]] bool multi_line() const { return m_multi_line; }
    void set_multi_line(bool v) { m_multi_line = v; }
    [[nodiscard]] bool centred() const { return m_centred; }
    void set_centred(bool v) { m_centred = v; }

    // The size the box reports after a font size was set: a platform font may
    // offer only certain sizes. Exact unless a view installs its rule.
    [[nodiscard]] double reported_font_size() const {
        return m_size_rule ? m_size_rule(font().size_points) : font().size_points;
    }
    void set_font_size_rule(std::function<double(double)> rule) { m_size_rule = std::move(rule); }

private:
    std::string m_text;
    bool m_multi_line = false;
    bool m_centred = false;
    std::function<double(double)> m_size_rule;
};

} // namespace kiv::toolkit
