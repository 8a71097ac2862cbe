/*
 * Answers DPI questions with the per-monitor functions in user32 when present. Where they are
 * absent, it falls back to the screen DC's DPI and to the DPI-unaware rectangle adjustment.
 */
#include "frontends/win32/dpi.h"
#include "frontends/win32/native.h"

namespace kiv::toolkit::win32 {
namespace {

// Looked up at run time, so that the program still starts where the
// Windows 10 functions are missing.
template <typename Function> Function user32_function(const char* name) {
    // user32 is already loaded in a program that makes windows, so no reference is taken and none
    // needs freeing.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

} // namespace

int window_dpi(HWND window) {
    // Looked up once; a null pointer means the per-monitor path is skipped on every call.
    static const auto get_dpi_for_window =
        user32_function<GetDpiForWindowFunction>("GetDpiForWindow");
    // A null window, such as the one work_area() passes, goes straight to the screen's DPI.
    if (get_dpi_for_window && window) {
        if (const UINT dpi = get_dpi_for_window(window))
            return static_cast<int>(dpi);
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : standard_dpi;
    if (screen)
        ReleaseDC(nullptr, screen);
    // A zero or negative answer becomes 96 dpi, so callers can divide by the result.
    return dpi > 0 ? dpi : standard_dpi;
}

void adjust_window_rect(RECT& rect, DWORD style, bool menu, DWORD ex_style, int dpi) {
    static const auto adjust_for_dpi =
        user32_function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    // The fallback ignores `dpi` and adjusts at the system DPI.
    if (adjust_for_dpi)
        adjust_for_dpi(&rect, style, menu ? TRUE : FALSE, ex_style, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&rect, style, menu ? TRUE : FALSE, ex_style);
}

} // namespace kiv::toolkit::win32
