/*
 * Implements the part every Win32 control view shares. create() makes the native window from the
 * kind's NativeClass and the model's state, lets the kind initialise under the mirroring flag, and
 * subscribes to the model. Changes to geometry, font, visibility, enabled state, tooltip and
 * colours are handled here; the rest go to the kind's property_changed, also under the mirroring
 * flag. detach() and forget_model() end the subscriptions, and the destructor detaches.
 */
#include "frontends/win32/control_view.h"

#include "frontends/win32/dpi.h"
#include "platform/utf16.h"

namespace kiv::toolkit::win32 {

ControlView::~ControlView() {
    detach();
}

void ControlView::create(bool starts_group) {
    const NativeClass native = native_class();
    const HWND parent = m_host.parent();
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::wstring name = platform::widen(m_model.accessible_name());

    // Screen readers name a list, an edit box or a slider after the label
    // just before it; that label stays hidden because the layout has no room
    // for it.
    if (native.name_label && !name.empty())
        m_name_label = CreateWindowExW(0, L"STATIC", name.c_str(), WS_CHILD | SS_NOPREFIX, 0, 0, 0,
                                       0, parent, nullptr, instance, nullptr);

    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | native.style;
    if (m_model.visible())
        style |= WS_VISIBLE;
    if (!m_model.enabled())
        style |= WS_DISABLED;
    if (native.tab_stop)
        style |= WS_TABSTOP;
    if (starts_group)
        style |= WS_GROUP;
    // With text_shown false, the window text carries the accessible name instead of shown text.
    // The size stays zero until relayout() places it, and the id goes in the HMENU slot so
    // WM_COMMAND can name the control.
    m_hwnd = CreateWindowExW(
        native.ex_style, native.class_name, native.text_shown ? L"" : name.c_str(), style, 0, 0, 0,
        0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_id)), instance, nullptr);
    relayout();
    m_host.set_tooltip(m_hwnd, m_model.tooltip());
    {
        Mirroring mirroring(m_mirroring);
        initialise();
    }
    listen(m_model.changed, [this](Property p) { on_changed(p); });
    listen_to_model();
    // m_attached is set last, so detach() calls release_model() only for a view whose create()
    // finished.
    m_attached = true;
}

void ControlView::relayout() {
    if (!m_hwnd)
        return;
    const int dpi = m_host.dpi();
    const Rect& r = m_model.geometry();
    SetWindowPos(m_hwnd, nullptr, twips_to_device(r.left, dpi), twips_to_device(r.top, dpi),
                 twips_to_device(r.width, dpi), twips_to_device(r.height, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_host.font(m_model.font())), TRUE);
}

void ControlView::detach() {
    if (m_attached)
        release_model();
    // forget_model runs either way, so a second detach, or one after forget_model, only clears the
    // connections again.
    forget_model();
}

void ControlView::forget_model() {
    m_attached = false;
    m_connections.clear();
}

void ControlView::on_changed(Property p) {
    switch (p) {
    case Property::Geometry:
    case Property::Font:
        relayout();
        break;
    case Property::Visible:
    case Property::Enabled: {
        const bool usable = m_model.visible() && m_model.enabled();
        // A control that loses the keyboard focus this way hands it on, or
        // the keyboard would be stuck on something the learner cannot see.
        if (!usable && GetFocus() == m_hwnd)
            SendMessageW(m_host.parent(), WM_NEXTDLGCTL, 0, FALSE);
        // SW_SHOWNA lets a control that reappears show without taking activation.
        if (p == Property::Visible)
            ShowWindow(m_hwnd, m_model.visible() ? SW_SHOWNA : SW_HIDE);
        else
            EnableWindow(m_hwnd, m_model.enabled() ? TRUE : FALSE);
        break;
    }
    case Property::ToolTip:
        m_host.set_tooltip(m_hwnd, m_model.tooltip());
        break;
    case Property::Background:
    case Property::Foreground:
        InvalidateRect(m_hwnd, nullptr, TRUE);
        break;
    default: {
        Mirroring mirroring(m_mirroring);
        property_changed(p);
        break;
    }
    }
}

void ControlView::set_text(const std::string& text) {
    SetWindowTextW(m_hwnd, platform::widen(text).c_str());
}

COLORREF ControlView::default_background() const {
    return GetSysColor(COLOR_WINDOW);
}

COLORREF ControlView::default_foreground() const {
    return GetSysColor(COLOR_WINDOWTEXT);
}

COLORREF ControlView::background() const {
    // The model's colour is optional; without one, the kind's default applies, such as
    // COLOR_BTNFACE for buttons.
    const auto c = m_model.background();
    return c ? to_colorref(*c) : default_background();
}

COLORREF ControlView::foreground() const {
    const auto c = m_model.foreground();
    return c ? to_colorref(*c) : default_foreground();
}

HBRUSH ControlView::colours(HDC dc) {
    SetTextColor(dc, foreground());
    SetBkColor(dc, background());
    return m_host.brush(background());
}

} // namespace kiv::toolkit::win32
