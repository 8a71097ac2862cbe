#pragma once

#include "frontends/null/control_view.h"
#include "toolkit/window.h"

#include <memory>
#include <string>
#include <vector>

namespace kiv::toolkit::null {

// A window model as it would be on screen, with no window: a view for every
// control that is not storage only, in the window's order, which is the Tab
// order, and the control with the keyboard focus. When the window closes its
// control views detach; when the model is destroyed the view lets go of it.
class WindowView {
public:
    explicit WindowView(Window& model);
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // Null once the model is gone.
    [[nodiscard]] Window* model() const { return m_model; }
    // Shown and not yet closed.
    [[nodiscard]] bool open() const { return m_model && m_model->shown() && !m_model->closed(); }
    // The view of the named control; null for storage-only controls, unknown
    // names and once the window has closed.
    [[nodiscard]] const ControlView* native_control(const std::string& control_name) const;
    [[nodiscard]] ControlView* control_view(const std::string& control_name) const;

    // The control with the keyboard focus; null for none.
    [[nodiscard]] ControlView* focus() const { return m_focus; }
    // As a click would give it; false when the control cannot take it.
    bool set_focus(const std::string& control_name);
    // Tab and Shift+Tab: the next control round the window that takes the
    // focus, passing over hidden and disabled ones.
    void tab(bool backwards);
    // A key where the focus is; Esc goes to the window when no control takes
    // it.
    void key(Key key);
    void escape();

    [[nodiscard]] bool has_checked_option() const;

private:
    void window_closing();
    void window_destroyed();

    Window* m_model;
    std::vector<std::unique_ptr<ControlView>> m_views;
    ControlView* m_focus = nullptr;
    Connections m_connections;
};

} // namespace kiv::toolkit::null
