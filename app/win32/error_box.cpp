/*
 * Shows a modal error box built at run time without a resource: the procedure of an empty dialog
 * template creates a read-only scrolling edit control and an OK button, sizes the box to the
 * measured text and centres it in the monitor's work area. show_error_box turns the text into CR
 * LF form and passes it by address, and the call returns only once the box is answered. The font
 * made on initialisation lives in the box's user data until the box is destroyed.
 */
#include "app/win32/error_box.h"

#include "platform/utf16.h"

#include <algorithm>
#include <windows.h>

namespace kiv::app {
namespace {

constexpr int text_id = 0xFFFF;

// An edit control shows a line break only as CR LF.
std::wstring with_crlf(const std::string& utf8) {
    const std::wstring wide = platform::widen(utf8);
    std::wstring out;
    out.reserve(wide.size() + wide.size() / 16);
    // Each LF gets a CR before it and stray CRs are dropped, so "a\r\nb\n" becomes "a\r\nb" once
    // the trailing break is trimmed.
    for (const wchar_t c : wide) {
        if (c == L'\n')
            out += L'\r';
        if (c != L'\r')
            out += c;
    }
    while (!out.empty() && (out.back() == L'\n' || out.back() == L'\r'))
        out.pop_back();
    return out;
}

// Sizes the box to its text, at most four fifths of the monitor's work area,
// and lays out the text and the button inside it.
void lay_out(HWND box, const std::wstring& text, HFONT font) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    const int work_width = work.right - work.left;
    const int work_height = work.bottom - work.top;

    const HDC dc = GetDC(box);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // Everything is measured in the message font: the margin is one line high, the button twelve
    // average characters wide and one and three quarter lines tall.
    const int margin = metrics.tmHeight;
    const int button_width = metrics.tmAveCharWidth * 12;
    const int button_height = metrics.tmHeight * 7 / 4;
    const int scroll = GetSystemMetrics(SM_CXVSCROLL);
    // With a 1920-pixel work area, a 16-pixel line and a 17-pixel scroll bar, text wraps at 1536 -
    // 32 - 17 = 1487 pixels; 100 is the floor on a tiny screen.
    const int widest = work_width * 4 / 5 - 2 * margin - scroll;
    RECT need{0, 0, std::max(widest, 100), 0};
    // DT_CALCRECT only measures: it keeps the wrapping width and sets need.bottom to the height
    // the wrapped text takes.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(box, dc);

    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
    const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE));
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    const int frame_width = frame.right - frame.left;
    const int frame_height = frame.bottom - frame.top;

    // The measured width plus the scroll bar and eight pixels, capped at the widest line and never
    // narrower than the button.
    const int text_width =
        std::max(std::min<int>(need.right + scroll + 8, widest + scroll), button_width);
    const int tallest = work_height * 4 / 5 - frame_height - 3 * margin - button_height;
    // Text taller than four fifths of the work area is cut to that height and the edit control
    // scrolls the rest; at least one line shows.
    const int text_height =
        std::max<int>(std::min<int>(need.bottom + 8, tallest), metrics.tmHeight);
    const int client_width = text_width + 2 * margin;
    const int client_height = text_height + 3 * margin + button_height;
    const int width = std::min(client_width + frame_width, work_width);
    const int height = std::min(client_height + frame_height, work_height);
    SetWindowPos(box, nullptr, work.left + (work_width - width) / 2,
                 work.top + (work_height - height) / 2, width, height, SWP_NOZORDER);

    RECT client{};
    GetClientRect(box, &client);
    const int button_top = client.bottom - margin - button_height;
    MoveWindow(GetDlgItem(box, text_id), margin, margin, client.right - 2 * margin,
               std::max<int>(button_top - 2 * margin, metrics.tmHeight), TRUE);
    MoveWindow(GetDlgItem(box, IDOK), (client.right - button_width) / 2, button_top, button_width,
               button_height, TRUE);
}

INT_PTR CALLBACK box_procedure(HWND box, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_INITDIALOG: {
        // l is the address show_error_box passed; its string lives until DialogBoxIndirectParamW
        // returns.
        const auto& text = *reinterpret_cast<const std::wstring*>(l);
        SetWindowTextW(box, L"Kiv");
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
        // Kept in the box's user data so WM_DESTROY can delete it.
        SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(font));
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        const HWND edit = CreateWindowExW(0, L"EDIT", text.c_str(),
                                          WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP |
                                              ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                          0, 0, 10, 10, box,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(text_id)),
                                          instance, nullptr);
        const HWND ok = CreateWindowExW(
            0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 10,
            10, box, reinterpret_cast<HMENU>(IDOK), instance, nullptr);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        lay_out(box, text, font);
        // Enter and Escape answer the box as in a message box.
        SetFocus(ok);
        MessageBeep(MB_ICONERROR);
        // FALSE keeps the dialog manager from moving the focus set above.
        return FALSE;
    }
    case WM_COMMAND:
        // IDCANCEL comes from Escape and the close box; both end the box the same way.
        if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
            EndDialog(box, IDOK);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        DeleteObject(reinterpret_cast<HFONT>(GetWindowLongPtrW(box, GWLP_USERDATA)));
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

void show_error_box(const std::string& utf8_text) {
    const std::wstring text = with_crlf(utf8_text);
    // A dialog with no controls of its own: they are made and placed in
    // pixels once the screen's size is known. Menu, class and title follow
    // the template as empty words.
    struct alignas(4) Template {
        DLGTEMPLATE dialog;
        WORD menu;
        WORD window_class;
        WORD title;
    } empty{};
    empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFOREGROUND;
    empty.dialog.cx = 200;
    empty.dialog.cy = 100;
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &empty.dialog, nullptr, box_procedure,
                            reinterpret_cast<LPARAM>(&text));
}

} // namespace kiv::app
