/*
 * Reads the state of real Win32 windows back as plain values (texts, lower-cased class names, list
 * rows, menu captions, tooltip text, brush and pixel colours, counts of top-level windows by
 * title) and drives them as a learner would through Driver. Driver acts by sending the native
 * message or notification a real click, pick, drag, menu choice or key would produce, then pumping
 * the queue so each effect has landed before the next check reads it. Pumping and key presses both
 * route every message through the desktop's keyboard handling before translating and dispatching
 * it, and pump records a WM_QUIT in m_quit until take_quit collects it.
 */
#include "e2e_support.h"

#include "platform/utf16.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

// <commctrl.h> needs <windows.h> before it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace kiv::e2e {

using platform::narrow;
using platform::widen;

std::string window_text(HWND window) {
    // The length excludes the terminator, so the buffer gets one extra wide character, WM_GETTEXT
    // is told the full size, and the resize drops the terminator again; an empty caption gives an
    // empty string.
    const auto length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return platform::narrow(text);
}

std::string class_name(HWND window) {
    wchar_t name[128] = {};
    // Names longer than 127 characters are cut off; lower-casing lets callers compare with
    // "listbox" or "static" whatever case the class was registered in.
    GetClassNameW(window, name, 128);
    std::string text = platform::narrow(name);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> list_texts(HWND list) {
    std::vector<std::string> rows;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Each row is read the same way as window_text: length plus one for the terminator, then
        // trimmed back.
        const auto length = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, i, 0));
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        rows.push_back(platform::narrow(text));
    }
    return rows;
}

int selected_row(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
}

std::vector<std::string> menu_captions(HWND window) {
    std::vector<std::string> captions;
    const HMENU menu = GetMenu(window);
    // Only the top-level items of the menu bar are read, by position, so index i here matches the
    // position Driver::menu passes to GetMenuItemID.
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        wchar_t caption[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), caption, 256, MF_BYPOSITION);
        captions.push_back(platform::narrow(caption));
    }
    return captions;
}

std::string name_label(HWND control) {
    // The label is the sibling just before the control in z-order, and it only counts as a name
    // when it is a static that is not visible; anything else gives an empty string.
    const HWND label = GetWindow(control, GW_HWNDPREV);
    if (!label || class_name(label) != "static" || IsWindowVisible(label))
        return {};
    return window_text(label);
}

namespace {
struct TooltipSearch {
    HWND owner;
    HWND found;
};
BOOL CALLBACK find_tooltip(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<TooltipSearch*>(search);
    // Tooltips are top-level windows of this thread, matched by class and by being owned by the
    // given window; returning FALSE stops the enumeration at the first match.
    if (class_name(window) == "tooltips_class32" && GetWindow(window, GW_OWNER) == s->owner) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}
struct TitleCount {
    std::wstring title;
    int count;
};
BOOL CALLBACK count_title(HWND window, LPARAM search) {
    auto* s = reinterpret_cast<TitleCount*>(search);
    wchar_t title[512] = {};
    // Titles are compared whole and exactly; anything past 511 characters is cut off before the
    // comparison.
    GetWindowTextW(window, title, 512);
    if (s->title == title)
        ++s->count;
    return TRUE;
}
} // namespace

std::string tooltip_text(HWND window, HWND control) {
    TooltipSearch search{window, nullptr};
    // Without a tooltip window owned by this window the text is empty.
    EnumThreadWindows(GetCurrentThreadId(), find_tooltip, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return {};
    wchar_t text[1024] = {};
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = window;
    // The tool is looked up by owner window plus the control's handle as its id, so only tools
    // registered by window handle are found; TTM_GETTEXTW is told the buffer size in wParam.
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = text;
    SendMessageW(search.found, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&info));
    return platform::narrow(text);
}

COLORREF brush_colour(HWND control, UINT ctlcolor_message) {
    const HDC dc = GetDC(control);
    // Asks the parent for the brush it would hand the control when painting, passing the control's
    // own DC as the real message would; ctlcolor_message picks which WM_CTLCOLOR* variant.
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(control), ctlcolor_message,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(control)));
    ReleaseDC(control, dc);
    LOGBRUSH logical{};
    // No brush, or one whose logical form cannot be read, gives CLR_INVALID.
    if (!brush || GetObjectW(brush, sizeof(logical), &logical) == 0)
        return CLR_INVALID;
    return logical.lbColor;
}

COLORREF pixel(HWND window, HWND control, int x, int y) {
    // Repaints the whole window and all its children synchronously first, so the pixel read
    // reflects the current state rather than an earlier paint.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // x and y are client coordinates of the control, or of the window itself when control is null.
    const HWND target = control ? control : window;
    const HDC dc = GetDC(target);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(target, dc);
    return c;
}

RECT face(HWND control) {
    RECT outer{};
    GetWindowRect(control, &outer);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    // Nothing but the frame lies left of the client area.
    const LONG edge = origin.x - outer.left;
    // Face rectangle in window-DC coordinates, assuming the frame is equally wide on all four
    // sides: with outer 100 x 40 and a 2-pixel edge it is {2, 2, 98, 38}.
    return {edge, edge, outer.right - outer.left - edge, outer.bottom - outer.top - edge};
}

COLORREF face_pixel(HWND window, HWND control, int x, int y) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const RECT inside = face(control);
    const HDC dc = GetWindowDC(control);
    const COLORREF c = GetPixel(dc, inside.left + x, inside.top + y);
    ReleaseDC(control, dc);
    return c;
}

int top_level_count(const std::string& title) {
    TitleCount search{platform::widen(title), 0};
    EnumThreadWindows(GetCurrentThreadId(), count_title, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

toolkit::win32::WindowView& Driver::view(const toolkit::Window& window) const {
    return *m_desktop->view(window);
}

HWND Driver::window(const toolkit::Window& window) const {
    // A window with no native view gives a null handle rather than failing.
    const auto* v = m_desktop->view(window);
    return v ? static_cast<HWND>(v->native_handle()) : nullptr;
}

HWND Driver::control(const toolkit::Window& window, const std::string& name) const {
    const auto* v = m_desktop->view(window);
    return v ? static_cast<HWND>(v->native_control(name)) : nullptr;
}

int Driver::dpi(HWND window) const {
    return static_cast<int>(GetDpiForWindow(window));
}

void Driver::pump() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is recorded and swallowed so the loop keeps draining; take_quit reports it
        // later.
        if (msg.message == WM_QUIT) {
            m_quit = true;
            continue;
        }
        // Messages the desktop's keyboard handling takes are neither translated nor dispatched.
        if (m_desktop->handle_keyboard(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool Driver::take_quit() {
    // Pumping first makes a WM_QUIT still queued count; clearing the flag means each call reports
    // only quits since the previous one.
    pump();
    const bool quit = m_quit;
    m_quit = false;
    return quit;
}

void Driver::click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
    pump();
}

void Driver::click_row(HWND list, int row) {
    // LB_SETCURSEL sends no notification, so the LBN_SELCHANGE a real pick causes is sent to the
    // parent by hand.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    pump();
}

void Driver::click_static(HWND control) {
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), STN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
    pump();
}

void Driver::drag(HWND trackbar, int position) {
    const HWND parent = GetParent(trackbar);
    SendMessageW(trackbar, TBM_SETPOS, TRUE, position);
    // The thumb moves first, then the parent gets the three horizontal-scroll codes of a drag in
    // the order a real drag sends them, each with the position in the high word.
    for (const WORD code : {WORD{TB_THUMBTRACK}, WORD{TB_THUMBPOSITION}, WORD{TB_ENDTRACK}})
        SendMessageW(parent, WM_HSCROLL, MAKEWPARAM(code, position),
                     reinterpret_cast<LPARAM>(trackbar));
    pump();
}

void Driver::menu(HWND window, const std::string& caption) {
    const HMENU bar = GetMenu(window);
    const auto captions = menu_captions(window);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // Captions must match exactly; with no match nothing is sent, though the queue is still
        // pumped.
        if (captions[i] == caption) {
            const UINT id = GetMenuItemID(bar, static_cast<int>(i));
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            break;
        }
    }
    pump();
}

void Driver::key(WPARAM virtual_key, bool shift) {
    BYTE state[256] = {};
    // Messages built by hand never pass through the input queue, so Shift is forced down in the
    // thread's keyboard state for key-state queries to see it, and restored afterwards.
    GetKeyboardState(state);
    const BYTE old_shift = state[VK_SHIFT];
    if (shift) {
        state[VK_SHIFT] = 0x80;
        SetKeyboardState(state);
    }
    for (const UINT message : {UINT{WM_KEYDOWN}, UINT{WM_KEYUP}}) {
        MSG msg{};
        // Focus is read per message, since the key-down itself may move it, as Tab does.
        msg.hwnd = GetFocus();
        msg.message = message;
        msg.wParam = virtual_key;
        // Repeat count 1; for the key-up, bits 30 and 31 mark the key as previously down and now
        // released.
        msg.lParam = message == WM_KEYUP ? static_cast<LPARAM>(0xC0000001) : 1;
        if (!m_desktop->handle_keyboard(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        pump();
    }
    if (shift) {
        state[VK_SHIFT] = old_shift;
        SetKeyboardState(state);
    }
}

void Driver::change_dpi(HWND window, int dpi) {
    RECT suggested{};
    GetWindowRect(window, &suggested);
    // Both DPI words carry the new value, and the suggested rectangle is the window's current one.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    pump();
}

} // namespace kiv::e2e
