/*
 * Gives a Window model a native top-level window of its own and keeps the two in step. Impl owns
 * the window, its menu, its tooltip and one ControlView per shown control, each control getting
 * the id first_control_id plus its index in the model. Impl also caches fonts and brushes for the
 * views as their ViewHost. window_procedure finds Impl through GWLP_USERDATA and hands messages to
 * handle, which routes control notifications to views by id and checks model_alive before touching
 * the model. Model signals go the other way: closing destroys the window and detaches the views,
 * and destroyed marks the model dead.
 */
#include "frontends/win32/window_view.h"

#include "frontends/win32/control_view.h"
#include "frontends/win32/dpi.h"
#include "frontends/win32/native.h"
#include "platform/utf16.h"

#include <map>
#include <tuple>

namespace kiv::toolkit::win32 {
namespace {

// Registered once per process by register_window_class and shared by every WindowView.
const wchar_t* const window_class_name = L"KivWindow";
// Control ids start above IDOK and IDCANCEL, which IsDialogMessage sends for
// Enter and Escape; menu ids above any control id.
constexpr int first_control_id = 100;
// A WM_COMMAND with no control handle and code 0 is a menu click when its id lies in
// [first_menu_id, first_menu_id + menu size); the third item, for example, has id 40002.
constexpr int first_menu_id = 40000;
// The icon of the program's resources.
constexpr int icon_resource = 1;

// Declared ahead because the class registration needs its address, while its body needs Impl fully
// defined.
LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

void register_window_class() {
    // Function-static, so only the first window registers the class; later windows reuse it.
    static bool registered = false;
    if (registered)
        return;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = window_procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(icon_resource));
    // Falls back to the stock application icon when the resources hold no icon 1.
    if (!wc.hIcon)
        wc.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.lpszClassName = window_class_name;
    RegisterClassExW(&wc);
    registered = true;
}

// Fixed border, close box, no minimise or maximise box, for both frames.
constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

} // namespace

// The window keeps a pointer to this object in GWLP_USERDATA from WM_NCCREATE until WM_NCDESTROY.
struct WindowView::Impl final : ViewHost {
    // Creation runs in the constructor, so the window, its controls and its signal connections all
    // exist once construction returns.
    explicit Impl(Window& window) : model(window) { create(); }

    ~Impl() override {
        // Let go of live models first: a view's own destructor can no longer
        // reach what its kind set on the model.
        for (auto& control : controls)
            if (control && model_alive)
                control->detach();
        // Views go before the connections and the window, and the GDI fonts and brushes are
        // deleted only after the window that used them is destroyed.
        controls.clear();
        connections.clear();
        if (hwnd)
            DestroyWindow(hwnd);
        for (auto& [key, font] : fonts)
            DeleteObject(font);
        for (auto& [colour, brush] : brushes)
            DeleteObject(brush);
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // ViewHost
    HWND parent() const override { return hwnd; }
    int dpi() const override { return current_dpi; }

    // The key includes the DPI, so a DPI change makes new fonts while the old ones stay cached
    // until the window goes. The negative height asks GDI to match the character height rather
    // than the cell height.
    HFONT font(const Font& f) override {
        const auto key = std::make_tuple(f.name, f.size_points, f.bold, f.charset, current_dpi);
        if (const auto it = fonts.find(key); it != fonts.end())
            return it->second;
        const HFONT created = CreateFontW(
            -points_to_device(f.size_points, current_dpi), 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL,
            FALSE, FALSE, FALSE, static_cast<DWORD>(f.charset), OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
            platform::widen(f.name).c_str());
        fonts.emplace(key, created);
        return created;
    }

    // One brush per colour for the window's life; the callers never delete what they get.
    HBRUSH brush(COLORREF colour) override {
        if (const auto it = brushes.find(colour); it != brushes.end())
            return it->second;
        const HBRUSH created = CreateSolidBrush(colour);
        brushes.emplace(colour, created);
        return created;
    }

    // The model's colour when it sets one, otherwise the system button-face colour.
    COLORREF window_background() const override {
        const auto c = model.background();
        return c ? to_colorref(*c) : GetSysColor(COLOR_BTNFACE);
    }

    // Any earlier tip for the control is removed first, so empty text leaves none. TTF_IDISHWND
    // makes uId the control's handle, and TTF_SUBCLASS lets the tooltip watch that control's mouse
    // messages itself.
    void set_tooltip(HWND control, const std::string& text) override {
        if (!tooltip || !control)
            return;
        std::wstring wide = platform::widen(text);
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = hwnd;
        info.uId = reinterpret_cast<UINT_PTR>(control);
        SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        if (wide.empty())
            return;
        info.lpszText = wide.data();
        SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }

    // Creation, placement and the model's signals.
    void create() {
        register_window_class();
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        // No owner: the dialog and the pictures window stand on their own and
        // never block the main window.
        hwnd = CreateWindowExW(ex_style(), window_class_name,
                               platform::widen(model.title()).c_str(), window_style, CW_USEDEFAULT,
                               CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
        // Read after creation because it depends on the monitor the window opened on; every pixel
        // size below is computed at this DPI.
        current_dpi = window_dpi(hwnd);

        if (!model.menu().empty()) {
            menu = CreateMenu();
            // Ids follow item order, so handle maps a click back to its item by subtraction.
            int id = first_menu_id;
            for (const MenuItem* item : model.menu())
                AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id++),
                            platform::widen(item->caption()).c_str());
            SetMenu(hwnd, menu);
        }

        tooltip =
            CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr, instance, nullptr);
        // Setting a maximum width lets a long tip wrap onto several lines.
        if (tooltip)
            SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 600);

        // Created in the window's control order, so the z-order, and with it
        // the Tab order, is the model's.
        const auto& models = model.controls();
        // One slot per model control, so slot i is model control i. A storage-only control leaves
        // a null slot, and every loop over the views skips it.
        controls.resize(models.size());
        bool previous_was_option = false;
        for (std::size_t i = 0; i < models.size(); ++i) {
            Control& c = *models[i];
            if (c.storage_only())
                continue;
            const bool option = c.kind() == ControlKind::OptionButton;
            const int id = first_control_id + static_cast<int>(i);
            controls[i] = with_kind(c, [&](auto& kind) { return make_view(kind, *this, id); });
            // The argument is false only for an option button that directly follows another. For
            // the kinds Label, Option, Option, Button, the calls pass true, true, false, true, so
            // a run of option buttons is created as one group.
            controls[i]->create(!(option && previous_was_option));
            previous_was_option = option;
        }

        // Sized after the menu is set, because outer_size counts the menu bar. The window is shown
        // only after the listeners are in place.
        apply_size();
        listen_to_window();
        if (model.shown())
            show();
    }

    DWORD ex_style() const {
        DWORD ex = WS_EX_CONTROLPARENT;
        if (model.frame() == Frame::FixedToolWindow)
            ex |= WS_EX_TOOLWINDOW;
        return ex;
    }

    // The client size in twips becomes pixels and is grown by the frame and the menu bar. An outer
    // width or height set on the model overrides that dimension alone.
    SIZE outer_size() const {
        RECT r{0, 0, twips_to_device(model.client_width(), current_dpi),
               twips_to_device(model.client_height(), current_dpi)};
        adjust_window_rect(r, window_style, menu != nullptr, ex_style(), current_dpi);
        SIZE size{r.right - r.left, r.bottom - r.top};
        if (const auto w = model.outer_width())
            size.cx = twips_to_device(*w, current_dpi);
        if (const auto h = model.outer_height())
            size.cy = twips_to_device(*h, current_dpi);
        return size;
    }

    void apply_size() {
        const SIZE size = outer_size();
        SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Centres on the work area, which leaves out the taskbar: with a work area running from 0 to
    // 1920 and a window 800 wide, the left edge goes to 560.
    void centre() {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& work = monitor.rcWork;
        RECT r{};
        GetWindowRect(hwnd, &r);
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        SetWindowPos(hwnd, nullptr, work.left + (work.right - work.left - width) / 2,
                     work.top + (work.bottom - work.top - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void show() {
        if (!hwnd)
            return;
        // Centring and initial focus happen on the first show only, so a window that is hidden and
        // shown again keeps its place.
        const bool first = !placed;
        if (first) {
            placed = true;
            if (model.placement() == Placement::CentreScreen)
                centre();
        }
        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);
        if (first)
            focus_initial_control();
    }

    void focus_initial_control() {
        HWND target = nullptr;
        if (Control* c = model.initial_focus())
            target = control_hwnd(*c);
        // Falls back to the first tab stop when the model names no control, or when that control
        // is hidden or disabled.
        if (!target || !IsWindowVisible(target) || !IsWindowEnabled(target))
            target = GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (target)
            SetFocus(target);
    }

    HWND control_hwnd(const Control& c) const {
        for (const auto& view : controls)
            if (view && &view->model() == &c)
                return view->hwnd();
        return nullptr;
    }

    void listen_to_window() {
        // The lambdas capture this; the destructor and window_destroyed clear the connections, so
        // no lambda runs after Impl is gone.
        connections.listen(model.changed, [this](Property p) { window_changed(p); });
        connections.listen(model.raise_requested, [this] {
            if (hwnd) {
                SetForegroundWindow(hwnd);
                BringWindowToTop(hwnd);
            }
        });
        connections.listen(model.closing, [this] { window_closing(); });
        connections.listen(model.destroyed, [this] { window_destroyed(); });
    }

    void window_changed(Property p) {
        if (!hwnd)
            return;
        switch (p) {
        case Property::Title:
            SetWindowTextW(hwnd, platform::widen(model.title()).c_str());
            break;
        case Property::Geometry:
            apply_size();
            break;
        case Property::Background:
            // Sliders show the window through; they repaint with it.
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            break;
        case Property::Visible:
            if (model.shown())
                show();
            else
                ShowWindow(hwnd, SW_HIDE);
            break;
        default:
            break;
        }
    }

    // The window's life on screen ends; its controls stop listening, and the
    // model may be dropped later by its owner.
    void window_closing() {
        for (auto& control : controls)
            if (control)
                control->detach();
        if (hwnd) {
            // hwnd is cleared before DestroyWindow, so window_procedure sends the messages of the
            // teardown to DefWindowProcW rather than to handle.
            const HWND closing_window = hwnd;
            hwnd = nullptr;
            DestroyWindow(closing_window);
        }
    }

    // The window's controls are already gone with the class that held them.
    void window_destroyed() {
        // From here on the views do not touch the model: handle skips them, the destructor does
        // not detach them, and WindowView::model returns null.
        model_alive = false;
        for (auto& control : controls)
            if (control)
                control->forget_model();
        connections.clear();
    }

    ControlView* view_by_id(int id) const {
        // Id 103 gives index 3. Ids outside the range, IDOK and IDCANCEL among them, give null.
        const int index = id - first_control_id;
        if (index < 0 || index >= static_cast<int>(controls.size()))
            return nullptr;
        return controls[static_cast<std::size_t>(index)].get();
    }

    ControlView* view_of(HWND control) const {
        // The handle must match as well, so a window elsewhere that happens to carry a matching id
        // is not taken for one of these views.
        ControlView* view = view_by_id(GetDlgCtrlID(control));
        return view && view->hwnd() == control ? view : nullptr;
    }

    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

    Window& model;
    bool model_alive = true;
    HWND hwnd = nullptr;
    HWND tooltip = nullptr;
    HMENU menu = nullptr;
    int current_dpi = standard_dpi;
    bool placed = false;
    HWND saved_focus = nullptr;
    std::vector<std::unique_ptr<ControlView>> controls; // by position in model.controls()
    // Keyed by name, size, boldness, character set and DPI, as built in font.
    std::map<std::tuple<std::string, double, bool, int, int>, HFONT> fonts;
    std::map<COLORREF, HBRUSH> brushes;
    Connections connections;
};

// Returns 0 for every message it handles fully; anything left over falls through to
// DefWindowProcW.
LRESULT WindowView::Impl::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        const int code = HIWORD(wparam);
        // A non-zero lparam is the control that sent the notification; zero means a menu item or
        // an id sent by IsDialogMessage.
        if (lparam != 0) {
            if (ControlView* view = view_of(reinterpret_cast<HWND>(lparam)); view && model_alive)
                view->command(code);
            return 0;
        }
        if (!model_alive)
            return 0;
        if (code == 0 && id >= first_menu_id &&
            id < first_menu_id + static_cast<int>(model.menu().size())) {
            model.menu()[static_cast<std::size_t>(id - first_menu_id)]->click_by_user();
        } else if (id == IDOK) {
            // Enter: the focused control takes it (a button is pressed).
            if (ControlView* view = view_of(GetFocus()))
                view->enter_pressed();
        } else if (id == IDCANCEL) {
            model.escape_by_user();
        }
        return 0;
    }
    case WM_HSCROLL:
        if (ControlView* view = view_of(reinterpret_cast<HWND>(lparam)); view && model_alive)
            view->scroll(LOWORD(wparam));
        return 0;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (ControlView* view = view_of(item->hwndItem); view && model_alive)
            return view->draw(*item) ? TRUE : FALSE;
        return FALSE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        if (ControlView* view = view_of(reinterpret_cast<HWND>(lparam)); view && model_alive)
            return reinterpret_cast<LRESULT>(view->colours(reinterpret_cast<HDC>(wparam)));
        break;
    // Returning 1 tells Windows the background is erased, in the window's colour of the moment.
    case WM_ERASEBKGND: {
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wparam), &r, brush(window_background()));
        return 1;
    }
    // Answers a control that asks its parent to paint its client area into the given DC, so the
    // control can show the window's colour behind it.
    case WM_PRINTCLIENT: {
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wparam), &r, brush(window_background()));
        return 0;
    }
    case WM_QUERYENDSESSION:
        // Logging off or shutting down: the model keeps what it must now
        // and the session may end.
        if (model_alive)
            model.session_end_by_system();
        return TRUE;
    case WM_CLOSE:
        // The model decides: the main window ends the program, a dialog closes.
        if (model_alive)
            model.close_by_user();
        return 0;
    // The focus is saved on deactivation only when it lies inside this window. On activation it
    // goes back to the saved control while that control is still a visible, enabled child;
    // otherwise the initial control gets it.
    case WM_ACTIVATE:
        // Give the focus back to the control that had it when the learner
        // went to another window.
        if (LOWORD(wparam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus))
                saved_focus = focus;
        } else if (saved_focus && IsChild(hwnd, saved_focus) && IsWindowVisible(saved_focus) &&
                   IsWindowEnabled(saved_focus)) {
            SetFocus(saved_focus);
        } else {
            focus_initial_control();
        }
        return 0;
    case WM_NEXTDLGCTL: {
        // Multi-line edit boxes send this for Tab; a plain window must do
        // what a dialog would.
        HWND next = nullptr;
        // A non-zero LOWORD(lparam) means wparam is the control to focus. Otherwise a non-zero
        // wparam means the previous tab stop, and zero the next one.
        if (LOWORD(lparam) != 0)
            next = reinterpret_cast<HWND>(wparam);
        else
            next = GetNextDlgTabItem(hwnd, GetFocus(), wparam != 0 ? TRUE : FALSE);
        if (next)
            SetFocus(next);
        return 0;
    }
    case WM_DPICHANGED: {
        // The position comes from the rectangle Windows suggests, but the size is recomputed from
        // the model at the new DPI. After that, each view lays itself out again.
        current_dpi = HIWORD(wparam);
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        const SIZE size = outer_size();
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, size.cx, size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        for (auto& control : controls)
            if (control)
                control->relayout();
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

namespace {

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // lpCreateParams is the Impl pointer given to CreateWindowExW. Messages that arrive before
    // WM_NCCREATE find no pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* impl = static_cast<WindowView::Impl*>(cs->lpCreateParams);
        impl->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
    }
    auto* impl = reinterpret_cast<WindowView::Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The last message the window gets. The slot and Impl's handle are cleared so the Impl
    // destructor does not destroy the window a second time.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (impl && impl->hwnd == hwnd)
            impl->hwnd = nullptr;
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    // Also catches a window that window_closing has already let go of, since Impl's handle is null
    // by then.
    if (!impl || impl->hwnd != hwnd)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    return impl->handle(message, wparam, lparam);
}

} // namespace

WindowView::WindowView(Window& model) : m_impl(std::make_unique<Impl>(model)) {}

WindowView::~WindowView() = default;

// Null once the model has signalled its destruction.
Window* WindowView::model() const {
    return m_impl->model_alive ? &m_impl->model : nullptr;
}

void* WindowView::native_handle() const {
    return m_impl->hwnd;
}

// Returns the first view whose model has this name, or null when the window is gone or the model
// is dead.
void* WindowView::native_control(const std::string& control_name) const {
    if (!m_impl->hwnd || !m_impl->model_alive)
        return nullptr;
    for (const auto& view : m_impl->controls)
        if (view && view->model().name() == control_name)
            return view->hwnd();
    return nullptr;
}

} // namespace kiv::toolkit::win32
