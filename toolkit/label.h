#pragma once

#include "toolkit/control.h"
#include "toolkit/text_box.h"

#include <string>
#include <vector>

namespace kiv::toolkit {

class Label : public Control {
public:
    explicit Label(std::string name) : Control(ControlKind::Label, std::move(name)) {}

    [[nodiscard]] const std::string& caption() const { return m_caption; }
    void set_caption(std::string c) { update(m_caption, std::move(c), Property::Text); }

    [[nodiscard]] bool centred() const { return m_centred; }
    void set_centred(bool v) { m_centred = v; }

    // A live status: a screen reader speaks each new caption as it comes,
    // wherever the keyboard focus is, together with what the notices add.
    [[nodiscard]] bool live_status() const { return m_live_status; }
    void set_live_status(bool v) { m_live_status = v; }

    // Something a live status tells besides its caption: `words` when the
    // control becomes enabled, or, for a text box, each new text it shows.
    struct Notice {
        Control* control;
        std::string words;
    };
    void tell_when_enabled(Control& control, std::string words) {
        m_notices.push_back({&control, std::move(words)});
    }
    void tell_text_of(TextBox& box) { m_notices.push_back({&box, {}}); }
    [[nodiscard]] const std::vector<Notice>& notices() const { return m_notices; }

private:
    std::string m_caption;
    bool m_centred = false;
    bool m_live_status = false;
    std::vector<Notice> m_notices;
};

} // namespace kiv::toolkit
