/*
 * A menu bar command holding a name, a caption and an accessible name, plus the handler that
 * click_by_user runs.
 */
#pragma once

#include <functional>
#include <string>

namespace kiv::toolkit {

// A command of a window's menu bar, without sub-items.
class MenuItem {
public:
    MenuItem(std::string name, std::string caption)
        : m_name(std::move(name)), m_caption(std::move(caption)) {}

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] const std::string& caption() const { return m_caption; }
    [[nodiscard]] const std::string& accessible_name() const { return m_accessible_name; }
    void set_accessible_name(std::string n) { m_accessible_name = std::move(n); }

    // Nothing checks enabled or visible here: every call runs on_click, and an unset on_click
    // makes the click do nothing.
    void click_by_user() {
        if (on_click)
            on_click();
    }

    std::function<void()> on_click;

private:
    std::string m_name;
    std::string m_caption;
    std::string m_accessible_name;
};

} // namespace kiv::toolkit
