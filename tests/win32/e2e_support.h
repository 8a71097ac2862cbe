#pragma once

// Driving real windows as a learner does, and reading back what they show.

#include "frontends/win32/desktop.h"
#include "support/tally.h"

#include <string>
#include <vector>
#include <windows.h>

namespace kiv::e2e {

std::string window_text(HWND window);
// The class name in lower case ("listbox", "static", "msctls_trackbar32").
std::string class_name(HWND window);
std::vector<std::string> list_texts(HWND list);
int selected_row(HWND list);
std::vector<std::string> menu_captions(HWND window);
// The hidden label just before a control, which names it for screen readers.
std::string name_label(HWND control);
std::string tooltip_text(HWND window, HWND control);
// The colour of the brush the window hands the control for its background.
COLORREF brush_colour(HWND control, UINT ctlcolor_message);
// A pixel of the control (or of the window's client area when control is
// null), after everything was painted.
COLORREF pixel(HWND window, HWND control, int x, int y);
// What a control without scroll bars shows inside its frame, in its window
// coordinates: the client area and any strip the control paints between it
// and the frame.
RECT face(HWND control);
// A pixel of that face, counted from its top-left corner, after everything
// was painted.
COLORREF face_pixel(HWND window, HWND control, int x, int y);
int top_level_count(const std::string& title);

// Sends the messages of a learner's clicks and keys, runs the message loop
// until it is idle, and counts checks.
class Driver {
public:
    // Counts checks across programs; use() gives it the first one.
    Driver() = default;
    explicit Driver(toolkit::win32::Desktop& desktop) : m_desktop(&desktop) {}
    // Drives the windows of another program from now on.
    void use(toolkit::win32::Desktop& desktop) { m_desktop = &desktop; }

    toolkit::win32::WindowView& view(const toolkit::Window& window) const;
    HWND window(const toolkit::Window& window) const;
    HWND control(const toolkit::Window& window, const std::string& name) const;
    int dpi(HWND window) const;

    void pump();
    // Whether "quit" was posted since the last call.
    bool take_quit();

    void click(HWND button);
    void click_row(HWND list, int row);
    void click_static(HWND control);
    void drag(HWND trackbar, int position);
    void menu(HWND window, const std::string& caption);
    // A key pressed and released on the focused control, through the same
    // keyboard handling as the program's message loop.
    void key(WPARAM virtual_key, bool shift = false);
    // What Windows sends when the window moves to a screen of another DPI.
    void change_dpi(HWND window, int dpi);

    void check(bool ok, const std::string& what) { m_tally.check(ok, what); }
    void skip(const std::string& what) { m_tally.skip(what); }
    // Prints "N passed, M failed"; the exit code of the test.
    [[nodiscard]] int summary() const { return m_tally.summary(); }

private:
    toolkit::win32::Desktop* m_desktop = nullptr;
    bool m_quit = false;
    test_support::Tally m_tally;
};

} // namespace kiv::e2e
