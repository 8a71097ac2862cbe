#include "verdict_ink.h"

#include "platform/utf16.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kiv::e2e {
namespace {

// The columns and rows that hold ink: pixels unlike the background.
struct Ink {
    int left = -1;
    int right = -1; // the last column with ink
    int top = -1;
    int bottom = -1; // the last row with ink

    [[nodiscard]] bool any() const { return left >= 0; }
    [[nodiscard]] int width() const { return any() ? right - left + 1 : 0; }
    [[nodiscard]] int height() const { return any() ? bottom - top + 1 : 0; }
};

// A 32-bit picture in memory with a device context drawing into it.
class Capture {
public:
    Capture(int width, int height) : m_width(width), m_height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<const std::uint32_t*>(bits);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Capture() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    [[nodiscard]] HDC dc() const { return m_dc; }

    [[nodiscard]] COLORREF at(int x, int y) const {
        GdiFlush();
        const std::uint32_t p = m_bits[static_cast<std::size_t>(y) * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    [[nodiscard]] Ink ink(COLORREF background) const {
        Ink ink;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (at(x, y) != background) {
                    ink.left = ink.any() ? std::min(ink.left, x) : x;
                    ink.right = std::max(ink.right, x);
                    ink.top = ink.top < 0 ? y : ink.top;
                    ink.bottom = y;
                }
        return ink;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    const std::uint32_t* m_bits = nullptr;
    HGDIOBJ m_old;
};

// The colour the window hands the read-only edit box to paint its
// background with, set on dc as the box's colours.
COLORREF box_colours(HWND box, HDC dc) {
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(box), WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(box)));
    LOGBRUSH logical{};
    if (!brush || GetObjectW(brush, sizeof(logical), &logical) == 0)
        return CLR_INVALID;
    return logical.lbColor;
}

// The word as an edit box draws it in the box's font with room to spare: the
// ink the learner should see. Drawn by an edit box, not by TextOut, since
// the edit box places its letters by their shaped advances, which may put
// a letter a pixel further.
Ink whole_word(HWND box, const std::wstring& word) {
    const RECT inside = face(box);
    const int width = 4 * (inside.right - inside.left);
    const int height = inside.bottom - inside.top;
    const HWND scratch =
        CreateWindowExW(0, L"EDIT", word.c_str(), WS_POPUP | ES_LEFT | ES_READONLY, 0, 0, width,
                        height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(scratch, WM_SETFONT, SendMessageW(box, WM_GETFONT, 0, 0), FALSE);
    Capture picture(width, height);
    SendMessageW(scratch, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.dc()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    DestroyWindow(scratch);
    return picture.ink(picture.at(width - 1, height - 1));
}

// The ink inside the box's frame as painted on the screen.
Ink painted_ink(HWND window, HWND box, const RECT& inside) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const int width = inside.right - inside.left;
    const int height = inside.bottom - inside.top;
    Capture picture(width, height);
    const COLORREF background = box_colours(box, picture.dc());
    const HDC screen = GetWindowDC(box);
    BitBlt(picture.dc(), 0, 0, width, height, screen, inside.left, inside.top, SRCCOPY);
    ReleaseDC(box, screen);
    return picture.ink(background);
}

std::string span(int first, int last) {
    return std::to_string(first) + ".." + std::to_string(last);
}

// Checks the word the box shows now. Everything is counted inside the
// box's frame.
void word_whole(Driver& ui, HWND window, HWND box, const std::string& when) {
    const std::string word = window_text(box);
    const RECT inside = face(box);
    const int width = inside.right - inside.left;
    const int height = inside.bottom - inside.top;
    // Where the edit control draws its line, which it cuts off there; it
    // tells it in client coordinates.
    RECT line{};
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&line));
    RECT outer{};
    GetWindowRect(box, &outer);
    POINT client{0, 0};
    ClientToScreen(box, &client);
    OffsetRect(&line, client.x - outer.left - inside.left, client.y - outer.top - inside.top);

    const Ink seen = painted_ink(window, box, inside);
    const Ink whole = whole_word(box, platform::widen(word));
    const std::string figures =
        " (ink in columns " + (seen.any() ? span(seen.left, seen.right) : "none") + " of 0.." +
        std::to_string(width - 1) + ", " + std::to_string(seen.width()) + " x " +
        std::to_string(seen.height()) + " of the word's " + std::to_string(whole.width()) + " x " +
        std::to_string(whole.height()) + "; the line drawn in columns " +
        span(line.left, line.right - 1) + ")";
    ui.check(seen.any() && seen.width() == whole.width() && seen.height() == whole.height(),
             when + ": \"" + word + "\" painted whole, every column of its ink" + figures);
    ui.check(seen.any() && seen.left > line.left && seen.right + 1 < line.right,
             when + ": \"" + word + "\" not cut where the box stops drawing" + figures);
    // The two sides may differ by what the glyphs' own side bearings and an
    // odd pixel give.
    const int left_room = seen.left;
    const int right_room = width - 1 - seen.right;
    ui.check(seen.any() && std::abs(left_room - right_room) <= 2,
             when + ": \"" + word + "\" in the middle across (" + std::to_string(left_room) +
                 " px left of its ink, " + std::to_string(right_room) + " px right)");
    // Down the box it is the line that is centred, as every text box
    // centres one: capitals stand a little high in it, descenders reach low.
    const int above = line.top;
    const int below = height - line.bottom;
    ui.check(std::abs(above - below) <= 1,
             when + ": the line of \"" + word + "\" in the middle down the box (" +
                 std::to_string(above) + " px above it, " + std::to_string(below) + " px below)");
}

} // namespace

void verdict_words_whole(Driver& ui, HWND window, HWND lines, HWND verdict) {
    const int count = static_cast<int>(SendMessageW(lines, LB_GETCOUNT, 0, 0));
    int right_line = -1;
    int wrong_line = -1;
    for (int row = 0; row < count && (right_line < 0 || wrong_line < 0); ++row) {
        ui.click_row(lines, row);
        int& line = window_text(verdict) == "ДА" ? right_line : wrong_line;
        if (line < 0)
            line = row;
    }
    ui.check(right_line >= 0 && wrong_line >= 0, "review: a right and a wrong line to read");
    if (right_line < 0 || wrong_line < 0)
        return;
    // At 144 dpi the window, where it stands, reaches past the right edge of
    // the screen, and what is off the screen cannot be read back.
    RECT placed{};
    GetWindowRect(window, &placed);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    SetWindowPos(window, nullptr, monitor.rcWork.left, monitor.rcWork.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int dpi = ui.dpi(window);
    int shown = dpi;
    for (const int next : {96, 120, 144}) {
        if (next != shown)
            ui.change_dpi(window, next);
        shown = next;
        for (const int row : {right_line, wrong_line}) {
            ui.click_row(lines, row);
            word_whole(ui, window, verdict, "verdict at " + std::to_string(shown) + " dpi");
        }
    }
    if (shown != dpi)
        ui.change_dpi(window, dpi);
    SetWindowPos(window, nullptr, placed.left, placed.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ui.pump();
}

} // namespace kiv::e2e
