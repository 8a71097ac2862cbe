/*
 * Stands in for an on-screen window without drawing one. It keeps a view for each control that is
 * not storage only, in the window's order, and a pointer to the view that holds the focus.
 * set_focus, tab and key all work on that pointer. When the window closes, every view detaches and
 * the focus clears. When the model is destroyed, the views also drop their models and the window's
 * connections end, so model() returns null from then on.
 */
#include "frontends/null/window_view.h"

#include <algorithm>

namespace kiv::toolkit::null {

WindowView::WindowView(Window& model) : m_model(&model) {
    for (Control* control : model.controls()) {
        if (control->storage_only())
            continue;
        m_views.push_back(
            with_kind(*control, [this](auto& kind) { return make_view(kind, *this); }));
    }
    // The focus the window gives itself when it first shows.
    if (const Control* first = model.initial_focus())
        m_focus = control_view(first->name());
    m_connections.listen(model.closing, [this] { window_closing(); });
    m_connections.listen(model.destroyed, [this] { window_destroyed(); });
}

// Detached views are skipped, so after the window closes every name gives null.
ControlView* WindowView::control_view(const std::string& control_name) const {
    for (const auto& view : m_views)
        if (view->attached() && view->model()->name() == control_name)
            return view.get();
    return nullptr;
}

const ControlView* WindowView::native_control(const std::string& control_name) const {
    return control_view(control_name);
}

bool WindowView::set_focus(const std::string& control_name) {
    ControlView* view = control_view(control_name);
    // A focus set by a click is refused for views that report they cannot take it.
    if (!view || !view->takes_focus())
        return false;
    m_focus = view;
    return true;
}

void WindowView::tab(bool backwards) {
    const auto count = static_cast<std::ptrdiff_t>(m_views.size());
    if (count == 0)
        return;
    const auto at = std::find_if(m_views.begin(), m_views.end(),
                                 [this](const auto& view) { return view.get() == m_focus; });
    // With no focus, the start index is chosen so that the first step lands on an end: forward
    // goes from -1 to 0, backward from 0 to count-1.
    std::ptrdiff_t index = at == m_views.end() ? (backwards ? 0 : -1) : at - m_views.begin();
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        // Adding count-1 steps back one without going negative, since % keeps a negative sign. For
        // example, count=3 with the focus at 0 gives (0+2)%3=2.
        index = (index + (backwards ? count - 1 : 1)) % count;
        if (m_views[static_cast<std::size_t>(index)]->takes_focus()) {
            m_focus = m_views[static_cast<std::size_t>(index)].get();
            return;
        }
    }
}

void WindowView::key(Key key) {
    // This is rechecked on each key, because the focused control may have stopped taking the focus
    // since it got it.
    if (m_focus && m_focus->takes_focus())
        m_focus->key(key);
}

void WindowView::escape() {
    if (m_model)
        m_model->escape_by_user();
}

bool WindowView::has_checked_option() const {
    return std::any_of(m_views.begin(), m_views.end(), [](const auto& view) {
        const Control* model = view->model();
        return model && model->kind() == ControlKind::OptionButton &&
               static_cast<const OptionButton*>(model)->checked();
    });
}

void WindowView::window_closing() {
    m_focus = nullptr;
    for (auto& view : m_views)
        view->detach();
}

void WindowView::window_destroyed() {
    // Views detach first, undoing what they set on the live model, and only then forget it.
    window_closing();
    for (auto& view : m_views)
        view->forget_model();
    m_model = nullptr;
    m_connections.clear();
}

} // namespace kiv::toolkit::null
