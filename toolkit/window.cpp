/*
 * show() and hide() flip m_shown and report Property::Visible; showing a window already on screen
 * emits raise_requested instead. close() is one-way, and afterwards show() does nothing.
 */
#include "toolkit/window.h"

namespace kiv::toolkit {

Control* Window::find(const std::string& control_name) const {
    for (Control* c : m_controls)
        if (c->name() == control_name)
            return c;
    return nullptr;
}

void Window::show() {
    if (m_closed)
        return;
    if (m_shown) {
        raise_requested.emit();
        return;
    }
    m_shown = true;
    changed.emit(Property::Visible);
}

void Window::hide() {
    if (!m_shown)
        return;
    m_shown = false;
    changed.emit(Property::Visible);
}

void Window::close_by_user() {
    if (on_close_box)
        on_close_box();
    else
        close();
}

void Window::close() {
    if (m_closed)
        return;
    m_closed = true;
    // No Visible change is emitted here; views learn of the end from closing.
    m_shown = false;
    closing.emit();
}

} // namespace kiv::toolkit
