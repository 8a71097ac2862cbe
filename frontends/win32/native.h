#pragma once

// Private to the views' .cpp files: <windows.h> and what every view shares
// with its window. Only these private headers bring in <windows.h>.

#include "toolkit/base_names.h"

#include <string>

// <commctrl.h> needs <windows.h> before it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace kiv::toolkit::win32 {

constexpr COLORREF to_colorref(Colour c) {
    return static_cast<COLORREF>(c & 0xFFFFFFu);
}

// The dots per inch of the screen the window is on. Per-monitor DPI comes
// with Windows 10; older systems give the one system DPI.
int window_dpi(HWND window);
// The outer rectangle for a client rectangle at the given DPI.
void adjust_window_rect(RECT& rect, DWORD style, bool menu, DWORD ex_style, int dpi);

// What the controls of one window share: the parent window, its DPI, GDI
// objects that live as long as the window, and the tooltip window.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    [[nodiscard]] virtual HWND parent() const = 0;
    [[nodiscard]] virtual int dpi() const = 0;
    virtual HFONT font(const Font& font) = 0;
    virtual HBRUSH brush(COLORREF colour) = 0;
    // The window's own background, for controls that show through to it.
    [[nodiscard]] virtual COLORREF window_background() const = 0;
    virtual void set_tooltip(HWND control, const std::string& text) = 0;
};

} // namespace kiv::toolkit::win32
