#pragma once

#include "toolkit/control.h"

#include <string>

namespace kiv::toolkit {

class Label : public Control {
public:
    explicit Label(std::string name) : Control(ControlKind::Label, std::move(name)) {}

    [[nodiscard]] const std::string& caption() const { return m_caption; }
    void set_caption(std::string c) { update(m_caption, std::move(c), Property::Text); }

    [[nodiscard]] bool centred() const { return m_centred; }
    void set_centred(bool v) { m_centred = v; }

private:
    std::string m_caption;
    bool m_centred = false;
};

} // namespace kiv::toolkit
