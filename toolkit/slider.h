#pragma once

#include "toolkit/control.h"

#include <algorithm>
#include <functional>
#include <string>

namespace kiv::toolkit {

// A horizontal slider of whole numbers. Only the learner's moves run
// on_scroll; a value set by the program runs nothing.
class Slider : public Control {
public:
    explicit Slider(std::string name, int minimum = 0, int maximum = 255)
        : Control(ControlKind::Slider, std::move(name)), m_min(minimum), m_max(maximum) {}

    // How far Page Up and Page Down move the thumb: the common-controls
    // slider's default, the same in both programs.
    static constexpr int kPageStep = 5;

    [[nodiscard]] int minimum() const { return m_min; }
    [[nodiscard]] int maximum() const { return m_max; }
    [[nodiscard]] int value() const { return m_value; }

    void set_value(int v) { update(m_value, std::clamp(v, m_min, m_max), Property::Value); }

    // The learner dragged the thumb or pressed a key; a move that changes
    // nothing (a key at the end of the range) runs nothing.
    void move_by_user(int v) {
        if (!enabled() || !visible())
            return;
        const int clamped = std::clamp(v, m_min, m_max);
        if (clamped == m_value)
            return;
        set_value(clamped);
        if (on_scroll)
            on_scroll();
    }

    std::function<void()> on_scroll;

private:
    int m_min;
    int m_max;
    int m_value = 0;
};

} // namespace kiv::toolkit
