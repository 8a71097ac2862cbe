/*
 * Carries out the story's learner steps on kiv's native Win32 windows and reads back what they
 * show, finding each model window's and control's HWND through the shared Driver m_ui. Several
 * steps send messages or Driver input and then pump, so the program has handled them before the
 * story looks. Reads that go through control() return a neutral value (empty text, -1, false, the
 * unreadable colour) once control() has recorded a failed check for a missing control.
 * window_differs compares a model window and its controls with the screen and names the first
 * mismatch. spoken hands back the notifications kept by the recording uiautomationcore.dll, each
 * only once.
 */
#include "win32_learner_driver.h"

#include "platform/utf16.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/option_button.h"
#include "toolkit/slider.h"
#include "toolkit/text_box.h"

#include <algorithm>

// <commctrl.h> needs <windows.h> before it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace kiv::e2e {

namespace tk = kiv::toolkit;

namespace {

// Drops every CR, so a text with CR LF line breaks and one with bare LF compare equal.
std::string without_cr(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Reads the control's own style bit, so a control counts as visible by its own flag even while its
// parent window is hidden.
bool has_style(HWND window, LONG style) {
    return (GetWindowLongW(window, GWL_STYLE) & style) != 0;
}

// Push, default-push and owner-drawn buttons only; check boxes and option buttons fall outside, so
// background() asks about them with WM_CTLCOLORSTATIC.
bool is_push_button(HWND control) {
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    return class_name(control) == "button" &&
           (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW);
}

// Returns one readable line for the first way native control w differs from the model, or an empty
// string when they agree. window_handle is the top-level window, needed to look up tooltips. The
// checks run in order: storage-only, existence, visible, enabled, tooltip, then what the control's
// kind holds.
std::string control_differs(HWND window_handle, const tk::Control& model, HWND w) {
    const std::string& name = model.name();
    auto differs = [&](const std::string& what, const std::string& shown, const std::string& held) {
        return name + " " + what + ": shows " + shown + ", model holds " + held;
    };
    auto yes_no = [](bool b) { return std::string(b ? "true" : "false"); };
    // A storage-only control must have no native control at all, and none of its other properties
    // is compared.
    if (model.storage_only())
        return w ? name + " is storage only but has a native control" : std::string();
    if (!w)
        return name + " has no native control";
    // The style bit, not IsWindowVisible: a hidden window's controls may be
    // shown in it.
    if (has_style(w, WS_VISIBLE) != model.visible())
        return differs("visible", yes_no(has_style(w, WS_VISIBLE)), yes_no(model.visible()));
    // IsWindowEnabled gives a BOOL; comparing it with FALSE turns it into a bool to match the
    // model's.
    if ((IsWindowEnabled(w) != FALSE) != model.enabled())
        return differs("enabled", yes_no(IsWindowEnabled(w) != FALSE), yes_no(model.enabled()));
    // An empty model tooltip is not compared, so a native tooltip on such a control goes
    // unreported.
    if (!model.tooltip().empty() && tooltip_text(window_handle, w) != model.tooltip())
        return differs("tooltip", tooltip_text(window_handle, w), model.tooltip());

    switch (model.kind()) {
    case tk::ControlKind::ListBox: {
        const auto& list = static_cast<const tk::ListBox&>(model);
        const auto rows = list_texts(w);
        // Whole row lists are compared, but the message gives only counts: three native rows
        // against a model of three with one changed entry reads "3 rows" against "3 other rows".
        if (rows != list.entries())
            return differs("rows", std::to_string(rows.size()) + " rows",
                           std::to_string(list.count()) + " other rows");
        if (selected_row(w) != list.selected())
            return differs("selected row", std::to_string(selected_row(w)),
                           std::to_string(list.selected()));
        break;
    }
    case tk::ControlKind::Button: {
        const auto& button = static_cast<const tk::Button&>(model);
        if (window_text(w) != button.caption())
            return differs("caption", window_text(w), button.caption());
        break;
    }
    case tk::ControlKind::Label: {
        const auto& label = static_cast<const tk::Label&>(model);
        if (window_text(w) != label.caption())
            return differs("caption", window_text(w), label.caption());
        break;
    }
    case tk::ControlKind::TextBox: {
        const auto& box = static_cast<const tk::TextBox&>(model);
        // Line breaks are set aside on both sides before comparing, while the message shows both
        // texts as they are.
        if (without_cr(window_text(w)) != without_cr(box.text()))
            return differs("text", window_text(w), box.text());
        break;
    }
    case tk::ControlKind::OptionButton: {
        const auto& option = static_cast<const tk::OptionButton&>(model);
        // Only BST_CHECKED counts as checked; an indeterminate state reads as unchecked.
        const bool shown = SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (shown != option.checked())
            return differs("checked", yes_no(shown), yes_no(option.checked()));
        if (window_text(w) != option.caption())
            return differs("caption", window_text(w), option.caption());
        break;
    }
    case tk::ControlKind::Slider: {
        const auto& slider = static_cast<const tk::Slider&>(model);
        const auto shown = static_cast<int>(SendMessageW(w, TBM_GETPOS, 0, 0));
        if (shown != slider.value())
            return differs("position", std::to_string(shown), std::to_string(slider.value()));
        break;
    }
    case tk::ControlKind::PictureBox:
        // Its pixels are read where a picture is expected.
        break;
    }
    return {};
}

} // namespace

// Compares the window's existence, visibility and title, then each control in the model's order,
// stopping at the first difference. Here IsWindowVisible is used, unlike the style bit for
// controls.
std::string window_differs(Driver& ui, const tk::Window& window) {
    const HWND w = ui.window(window);
    if (!w)
        return window.name() + " has no native window";
    if ((IsWindowVisible(w) != FALSE) != window.shown())
        return window.name() + " shown: " + (IsWindowVisible(w) ? "yes" : "no") + ", model " +
               (window.shown() ? "yes" : "no");
    if (window_text(w) != window.title())
        return window.name() + " title " + window_text(w);
    for (const tk::Control* c : window.controls())
        if (std::string d = control_differs(w, *c, ui.control(window, c->name())); !d.empty())
            return d;
    return {};
}

// Every lookup made through here records a failed check when the control has no native window, so
// callers need only return quietly.
HWND Win32LearnerDriver::control(const tk::Window& window, const std::string& name) {
    const HWND w = m_ui.control(window, name);
    if (!w)
        check(false, "a native control for " + name + " in the open window " + window.name());
    return w;
}

void Win32LearnerDriver::click_row(const tk::Window& window, const std::string& list, int row) {
    const HWND w = control(window, list);
    // A row must lie within LB_GETCOUNT: with 4 rows, rows 0..3 are clicked, while row 4 or -1
    // records a failed check and clicks nothing.
    if (!w || row < 0 || row >= static_cast<int>(SendMessageW(w, LB_GETCOUNT, 0, 0))) {
        check(false, list + " has a row " + std::to_string(row) + " to click");
        return;
    }
    m_ui.click_row(w, row);
}

void Win32LearnerDriver::click(const tk::Window& window, const std::string& name) {
    const HWND w = control(window, name);
    // A disabled window gets no mouse input.
    if (!w || !IsWindowEnabled(w)) {
        // Pumps even though nothing is clicked, so messages already queued are still handled
        // before the story goes on.
        m_ui.pump();
        return;
    }
    // Static controls are clicked through the Driver's click_static; every other class through
    // click.
    if (class_name(w) == "static")
        m_ui.click_static(w);
    else
        m_ui.click(w);
}

void Win32LearnerDriver::slide(const tk::Window& window, const std::string& slider, int value) {
    if (const HWND w = control(window, slider))
        m_ui.drag(w, value);
}

void Win32LearnerDriver::menu(const tk::Window& window, const std::string& caption) {
    const HWND w = m_ui.window(window);
    const auto captions = w ? e2e::menu_captions(w) : std::vector<std::string>{};
    // The command must be among the window's menu captions; otherwise a failed check is recorded
    // and no menu is used.
    if (std::find(captions.begin(), captions.end(), caption) == captions.end()) {
        check(false, window.name() + " has the menu command " + caption);
        return;
    }
    m_ui.menu(w, caption);
}

void Win32LearnerDriver::close_box(const tk::Window& window) {
    // Sends WM_CLOSE, as the close box does, then pumps so the window's closing is handled before
    // the story looks.
    if (const HWND w = m_ui.window(window))
        SendMessageW(w, WM_CLOSE, 0, 0);
    m_ui.pump();
}

void Win32LearnerDriver::focus(const tk::Window& window, const std::string& name) {
    if (const HWND w = control(window, name))
        SetFocus(w);
    m_ui.pump();
}

// Maps each story key to its virtual-key code; shift goes through to the Driver as given.
void Win32LearnerDriver::key(story::Key key, bool shift) {
    WPARAM vk = 0;
    switch (key) {
    case story::Key::Tab:
        vk = VK_TAB;
        break;
    case story::Key::Space:
        vk = VK_SPACE;
        break;
    case story::Key::Enter:
        vk = VK_RETURN;
        break;
    case story::Key::Escape:
        vk = VK_ESCAPE;
        break;
    case story::Key::Up:
        vk = VK_UP;
        break;
    case story::Key::Down:
        vk = VK_DOWN;
        break;
    case story::Key::Home:
        vk = VK_HOME;
        break;
    case story::Key::End:
        vk = VK_END;
        break;
    }
    m_ui.key(vk, shift);
}

void Win32LearnerDriver::type(const std::string& text) {
    // Types into whichever window has the focus, so focus() or a click must come first. Each
    // UTF-16 unit goes as one WM_CHAR with a repeat count of 1, so a character outside the basic
    // plane sends two messages.
    const HWND focus = GetFocus();
    if (!focus) {
        check(false, "a control has the keyboard focus to type into");
        return;
    }
    // The characters a keyboard layout makes of the keys.
    for (const wchar_t c : platform::widen(text))
        SendMessageW(focus, WM_CHAR, c, 1);
    m_ui.pump();
}

// Records no check: a window with no native window, or a hidden one, simply counts as not open.
bool Win32LearnerDriver::is_open(const tk::Window& window) {
    const HWND w = m_ui.window(window);
    return w && IsWindowVisible(w);
}

// Counts top-level windows by title alone, whether or not a model window stands behind them.
int Win32LearnerDriver::open_windows_titled(const std::string& title) {
    return top_level_count(title);
}

std::string Win32LearnerDriver::title(const tk::Window& window) {
    const HWND w = m_ui.window(window);
    return w ? window_text(w) : std::string();
}

std::vector<std::string> Win32LearnerDriver::menu_captions(const tk::Window& window) {
    const HWND w = m_ui.window(window);
    return w ? e2e::menu_captions(w) : std::vector<std::string>{};
}

std::string Win32LearnerDriver::text(const tk::Window& window, const std::string& name) {
    const HWND w = control(window, name);
    return w ? without_cr(window_text(w)) : std::string();
}

std::vector<std::string> Win32LearnerDriver::rows(const tk::Window& window,
                                                  const std::string& list) {
    const HWND w = control(window, list);
    return w ? list_texts(w) : std::vector<std::string>{};
}

int Win32LearnerDriver::selected_row(const tk::Window& window, const std::string& list) {
    const HWND w = control(window, list);
    return w ? e2e::selected_row(w) : -1;
}

bool Win32LearnerDriver::enabled(const tk::Window& window, const std::string& name) {
    const HWND w = control(window, name);
    return w && IsWindowEnabled(w);
}

bool Win32LearnerDriver::visible(const tk::Window& window, const std::string& name) {
    const HWND w = control(window, name);
    return w && IsWindowVisible(w);
}

bool Win32LearnerDriver::checked(const tk::Window& window, const std::string& option) {
    const HWND w = control(window, option);
    return w && SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Gives -1 when the slider has no native control.
int Win32LearnerDriver::slider_value(const tk::Window& window, const std::string& slider) {
    const HWND w = control(window, slider);
    return w ? static_cast<int>(SendMessageW(w, TBM_GETPOS, 0, 0)) : -1;
}

std::string Win32LearnerDriver::tooltip(const tk::Window& window, const std::string& name) {
    const HWND w = control(window, name);
    return w ? tooltip_text(m_ui.window(window), w) : std::string();
}

std::string Win32LearnerDriver::accessible_name(const tk::Window& window, const std::string& name) {
    const HWND w = control(window, name);
    return w ? name_label(w) : std::string();
}

namespace {

// The recording stand-in for uiautomationcore.dll (uia_notification_spy.cpp).
using SpyCount = int (*)();
using SpyText = const wchar_t* (*)(int, HWND*, int*, int*);

} // namespace

// Returns nullopt when the loaded uiautomationcore.dll lacks the spy's exports, meaning speech
// cannot be heard in this run. m_heard persists between calls, so each call returns only what was
// raised since the last one: with 5 raised and 3 already heard, it returns the 4th and 5th.
std::optional<std::vector<std::string>> Win32LearnerDriver::spoken() {
    const HMODULE dll = LoadLibraryW(L"uiautomationcore.dll");
    const auto count = reinterpret_cast<SpyCount>(
        dll ? reinterpret_cast<void*>(GetProcAddress(dll, "kiv_spy_count")) : nullptr);
    const auto text = reinterpret_cast<SpyText>(
        dll ? reinterpret_cast<void*>(GetProcAddress(dll, "kiv_spy_text")) : nullptr);
    if (!count || !text)
        return std::nullopt;
    // The utterance goes out once the press's messages are handled.
    m_ui.pump();
    Sleep(60);
    m_ui.pump();
    std::vector<std::string> out;
    // The window, kind and processing filled in here are not returned; only the texts are.
    for (; m_heard < count(); ++m_heard) {
        HWND window = nullptr;
        int kind = -1;
        int processing = -1;
        out.push_back(platform::narrow(text(m_heard, &window, &kind, &processing)));
    }
    return out;
}

// Names the model control whose native control has the focus; empty when the focus is elsewhere or
// nowhere.
std::string Win32LearnerDriver::focused(const tk::Window& window) {
    const HWND focus = GetFocus();
    for (const tk::Control* c : window.controls())
        if (focus && m_ui.control(window, c->name()) == focus)
            return c->name();
    return {};
}

// Asks brush_colour about the control's colour with the message that matches its class; a
// CLR_INVALID answer becomes the story's unreadable colour.
tk::Colour Win32LearnerDriver::background(const tk::Window& window, const std::string& name) {
    const HWND w = control(window, name);
    if (!w)
        return story::unreadable_colour;
    // The message the control itself sends before it paints.
    const UINT message = class_name(w) == "listbox" ? WM_CTLCOLORLISTBOX
                         : is_push_button(w)        ? WM_CTLCOLORBTN
                                                    : WM_CTLCOLORSTATIC;
    const COLORREF c = brush_colour(w, message);
    return c == CLR_INVALID ? story::unreadable_colour : static_cast<tk::Colour>(c);
}

// Negative coordinates count from the far edge: on a face 100 pixels wide, x = -1 reads column 99
// and x = -3 column 97. An empty name reads the window's client area instead of a control.
tk::Colour Win32LearnerDriver::pixel(const tk::Window& window, const std::string& name, int x,
                                     int y) {
    const HWND w = m_ui.window(window);
    const HWND c = name.empty() ? nullptr : control(window, name);
    if (!w || (!name.empty() && !c))
        return story::unreadable_colour;
    if (c) {
        // Inside the frame: a centred text box paints part of its face
        // outside its client area.
        const RECT inside = face(c);
        const int width = inside.right - inside.left;
        const int height = inside.bottom - inside.top;
        const COLORREF seen = face_pixel(w, c, x < 0 ? width + x : x, y < 0 ? height + y : y);
        return seen == CLR_INVALID ? story::unreadable_colour : static_cast<tk::Colour>(seen);
    }
    RECT area{};
    GetClientRect(w, &area);
    // Here c is null, so the point is read in the window's client area.
    const COLORREF seen = e2e::pixel(w, c, x < 0 ? area.right + x : x, y < 0 ? area.bottom + y : y);
    return seen == CLR_INVALID ? story::unreadable_colour : static_cast<tk::Colour>(seen);
}

// Reports whether the Driver takes a quit message now; once taken, a second call reports false
// until another quit is posted.
bool Win32LearnerDriver::program_ended() {
    return m_ui.take_quit();
}

// Compares through the same Driver the steps use, so the model is checked against the HWNDs the
// story drives.
std::string Win32LearnerDriver::differs_from_model(const tk::Window& window) {
    return window_differs(m_ui, window);
}

} // namespace kiv::e2e
