#pragma once

#include "toolkit/control.h"

#include <functional>
#include <string>

namespace kiv::toolkit {

// A text box the learner can read and scroll, and edit when it is editable.
class TextBox : public Control {
public:
    explicit TextBox(std::string name) : Control(ControlKind::TextBox, std::move(name)) {}

    // What the box shows: the text the program writes, then the note.
    [[nodiscard]] const std::string& text() const { return m_text; }
    void set_text(std::string t) {
        m_written = std::move(t);
        update(m_text, shown(), Property::Text);
    }
    // Sets the text and tells the views even when it stays the same, so that
    // assistive technology says it again (a verdict repeated for a new line).
    void tell_text(std::string t) {
        m_written = std::move(t);
        m_text = shown();
        changed.emit(Property::Text);
    }

    // A sentence the box keeps below whatever text is written into it later,
    // after an empty line, until another note replaces it: something the
    // learner must still find once the box has moved on. Spoken once, when
    // it comes (live_status.h).
    [[nodiscard]] const std::string& note() const { return m_note; }
    void set_note(std::string n) {
        m_note = std::move(n);
        update(m_text, shown(), Property::Text);
    }
    // The text without the note.
    [[nodiscard]] const std::string& written() const { return m_written; }

    // One line the learner types into (a name); the view hands every change
    // back through edit_by_user.
    [[nodiscard]] bool editable() const { return m_editable; }
    void set_editable(bool v) { m_editable = v; }
    // The learner changed the text: the view already shows it, so it is not
    // told again.
    void edit_by_user(std::string t) {
        if (t == m_text)
            return;
        m_text = std::move(t);
        m_written = m_text;
        if (on_edit)
            on_edit();
    }
    // The learner pressed Enter in the box.
    void enter_by_user() {
        if (enabled() && visible() && on_enter)
            on_enter();
    }
    std::function<void()> on_edit;
    std::function<void()> on_enter;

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
    [[nodiscard]] std::string shown() const {
        if (m_note.empty())
            return m_written;
        return m_written.empty() ? m_note : m_written + "\r\n\r\n" + m_note;
    }

    std::string m_text;
    std::string m_written;
    std::string m_note;
    bool m_editable = false;
    bool m_multi_line = false;
    bool m_centred = false;
    std::function<double(double)> m_size_rule;
};

} // namespace kiv::toolkit
