// End to end on real windows: the program's own views over the main window,
// driven with the messages that a learner's clicks and keys produce, and read
// back from what the native controls show.
#include "app/win32/program.h"
#include "appearance/cwiat.h"
#include "content/pictures_window.h"
#include "e2e_support.h"
#include "support/picture_content.h"
#include "toolkit/collation.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/utf.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// <commctrl.h> needs <windows.h> before it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace {

using namespace kiv::e2e;
using kiv::toolkit::win32::narrow;
using kiv::toolkit::win32::widen;

// Row of the native list showing exactly this text (case and trailing
// spaces count), -1 if none.
int row_of(HWND list, const std::string& text) {
    const auto rows = list_texts(list);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == text)
            return static_cast<int>(i);
    return -1;
}

bool sorted(const std::vector<std::string>& rows) {
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (kiv::toolkit::collate(rows[i - 1], rows[i]) > 0)
            return false;
    return true;
}

// The right phrase the learner pairs with left phrase k: the right one for
// the first 19, a wrong one (rotated among the last six) for the others.
int right_for(int k) {
    return k < 19 ? k : 19 + (k - 19 + 1) % 6;
}

struct Main {
    kiv::run::Kiv& kiv;
    Driver& ui;
    HWND window;
    HWND left, right, lines, record, withdraw, evaluate, explain, remaining, text, verdict, picture;

    HWND control(const std::string& name) const { return ui.control(kiv, name); }
};

void start_up(Main& m) {
    Driver& ui = m.ui;
    const auto& kiv = m.kiv;
    ui.check(IsWindowVisible(m.window) != FALSE, "main window shown");
    ui.check(window_text(m.window) == kiv.title() &&
                 window_text(m.window).find("Kiv по История") != std::string::npos,
             "title from the settings list, Cyrillic intact");
    const LONG style = GetWindowLongW(m.window, GWL_STYLE);
    ui.check((style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME)) == 0 &&
                 (style & WS_SYSMENU) != 0,
             "fixed border with a close box, no minimise or maximise box");

    RECT outer{};
    GetWindowRect(m.window, &outer);
    const int dpi = ui.dpi(m.window);
    ui.check(outer.right - outer.left == kiv::toolkit::win32::twips_to_device(11250, dpi),
             "outer width 11250 twips");
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(m.window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int dx = (outer.left + outer.right) - (monitor.rcWork.left + monitor.rcWork.right);
    const int dy = (outer.top + outer.bottom) - (monitor.rcWork.top + monitor.rcWork.bottom);
    ui.check(dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2, "centred on the screen");

    ui.check(menu_captions(m.window) == std::vector<std::string>{"Exit", "Color"},
             "menu bar: Exit, Color");

    const auto left_rows = list_texts(m.left);
    const auto right_rows = list_texts(m.right);
    ui.check(left_rows.size() == 25 && left_rows == kiv.Slowo[0].entries() && sorted(left_rows),
             "left list shows the 25 left phrases in Bulgarian order");
    ui.check(right_rows.size() == 25 && right_rows == kiv.Slowo[1].entries() && sorted(right_rows),
             "right list shows the 25 right phrases in Bulgarian order");
    ui.check(selected_row(m.left) == 0 && selected_row(m.right) == 0,
             "first phrase of each list selected");
    ui.check(list_texts(m.lines).empty(), "no answer line yet");

    ui.check(window_text(m.record) == "Избрах" && window_text(m.withdraw) == "Върни" &&
                 window_text(m.evaluate) == "Оцени" && window_text(m.explain) == "Обясни",
             "button captions");
    ui.check(IsWindowEnabled(m.record) && IsWindowEnabled(m.withdraw) &&
                 !IsWindowEnabled(m.evaluate) && IsWindowEnabled(m.explain),
             "\"Оцени\" disabled by its rule, the other buttons enabled");
    ui.check(window_text(m.remaining) == "Оставащи:", "counter label as designed");
    ui.check(window_text(m.text) == kiv.content().Ukazanie,
             "instruction text in the explanation box");
    ui.check(!IsWindowVisible(m.verdict), "correct/wrong indicator hidden");

    int native_lists = 0;
    for (HWND child = GetWindow(m.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (class_name(child) == "listbox")
            ++native_lists;
    ui.check(native_lists == 3 && !ui.view(kiv).native_control("dum_N(0)") &&
                 !ui.view(kiv).native_control("Cweta(0)"),
             "working lists have no native control");

    ui.check(GetFocus() == m.left, "focus starts in the left list");

    // Screen readers take a list's or edit box's name from the label before
    // it.
    ui.check(name_label(m.left) == "Леви изрази" && name_label(m.right) == "Десни изрази" &&
                 name_label(m.lines) == "Въведени отговори" &&
                 name_label(m.text) == "Указания и обяснения" &&
                 name_label(m.picture) == "Картина към елемента",
             "accessible names of lists, edit box and picture area");
    ui.check(tooltip_text(m.window, m.left) == "Посочете елемента в релацията" &&
                 tooltip_text(m.window, m.record) == "Натиснете бутон за избор" &&
                 tooltip_text(m.window, m.remaining) == "Извежда резултатите в края на теста" &&
                 tooltip_text(m.window, m.verdict) == "зелено - Вярно; червено - Грешно",
             "tooltips");

    ui.check(pixel(m.window, m.record, 4, 4) == RGB(255, 128, 0) &&
                 pixel(m.window, m.evaluate, 4, 4) == RGB(192, 192, 255),
             "coloured buttons paint their own background");
    ui.check(pixel(m.window, nullptr, 3, 3) == RGB(0, 128, 0), "window background 32768");
}

void keyboard(Main& m) {
    Driver& ui = m.ui;
    auto& kiv = m.kiv;
    // Tab visits the shown, enabled, focusable controls in the window's order.
    std::vector<HWND> expected;
    for (kiv::toolkit::Control* c : kiv.controls()) {
        const HWND h = m.control(c->name());
        if (h && c->visible() && c->enabled() && c->kind() != kiv::toolkit::ControlKind::Label)
            expected.push_back(h);
    }
    SetFocus(m.left);
    std::vector<HWND> visited{GetFocus()};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ui.key(VK_TAB);
        visited.push_back(GetFocus());
    }
    expected.push_back(expected.front()); // and round again
    ui.check(visited == expected, "Tab order follows the window's control order");

    ui.key(VK_TAB, true);
    ui.check(GetFocus() == expected[expected.size() - 2], "Shift+Tab goes back");

    SetFocus(m.left);
    ui.key(VK_DOWN);
    ui.check(kiv.Slowo[0].selected() == 1 && kiv.dum_N[0].selected() == 1 &&
                 selected_row(m.left) == 1,
             "arrow key in a list selects, and the id list follows");
    SetFocus(m.left);
    ui.key(VK_UP);
}

void learner_only(Main& m) {
    Driver& ui = m.ui;
    auto& kiv = m.kiv;
    const int model_before = kiv.Slowo[0].selected();
    SendMessageW(m.left, LB_SETCURSEL, 5, 0);
    ui.pump();
    ui.check(kiv.Slowo[0].selected() == model_before,
             "a selection made by code in the native list is no learner event");
    ui.click_row(m.left, model_before);

    const int ids_before = kiv.dum_N[0].selected();
    kiv.Slowo[0].set_selected(3, kiv::toolkit::Notify::No);
    ui.pump();
    ui.check(selected_row(m.left) == 3 && kiv.dum_N[0].selected() == ids_before,
             "model selection mirrored without coming back as a click");
    ui.click_row(m.left, 0);

    kiv.Slowo[1].set_enabled(false);
    ui.check(!IsWindowEnabled(m.right), "disabling the model disables the list");
    ui.click_row(m.right, 4);
    ui.check(kiv.Slowo[1].selected() == 0 && selected_row(m.right) == 0,
             "a disabled list refuses the pick and shows the model's selection");
    kiv.Slowo[1].set_enabled(true);
}

// Picks left phrase k and its chosen right phrase by their texts.
bool pick_pair(Main& m, int k) {
    const auto& content = m.kiv.content();
    const int l = row_of(m.left, content.Danni[0].text(k));
    const int r = row_of(m.right, content.Danni[1].text(right_for(k)));
    if (l < 0 || r < 0)
        return false;
    m.ui.click_row(m.left, l);
    m.ui.click_row(m.right, r);
    return true;
}

void answer(Main& m) {
    Driver& ui = m.ui;
    auto& kiv = m.kiv;
    const auto& content = kiv.content();

    // The first pair with the keyboard: Space on the focused "Избрах".
    bool picked = pick_pair(m, 0);
    SetFocus(m.record);
    ui.key(VK_SPACE);
    ui.check(picked &&
                 list_texts(m.lines) == std::vector<std::string>{content.Danni[0].text(0) + " " +
                                                                 content.Danni[1].text(0)},
             "Space on \"Избрах\" records the pair as an answer line");
    ui.check(window_text(m.remaining) == "Остават: 24" &&
                 row_of(m.left, content.Danni[0].text(0)) < 0,
             "both phrases leave their lists, the counter shows 24");

    for (int k = 1; k < 10; ++k) {
        picked = pick_pair(m, k) && picked;
        ui.click(m.record);
    }
    ui.check(picked && list_texts(m.lines).size() == 10, "ten pairs recorded with the mouse");

    // Withdraw line 3 with Enter on the focused "Върни".
    ui.click_row(m.lines, 3);
    SetFocus(m.withdraw);
    ui.key(VK_RETURN);
    const auto left_rows = list_texts(m.left);
    const auto right_rows = list_texts(m.right);
    ui.check(list_texts(m.lines).size() == 9 && row_of(m.left, content.Danni[0].text(3)) >= 0 &&
                 row_of(m.right, content.Danni[1].text(3)) >= 0 && sorted(left_rows) &&
                 sorted(right_rows) && left_rows == kiv.Slowo[0].entries() &&
                 right_rows == kiv.Slowo[1].entries(),
             "\"Върни\" puts both phrases back in their sorted places");
    ui.check(window_text(m.remaining) == "Остават: 16", "counter after withdrawal");

    picked = pick_pair(m, 3);
    ui.click(m.record);
    for (int k = 10; k < 25; ++k) {
        picked = pick_pair(m, k) && picked;
        ui.click(m.record);
    }
    ui.check(picked && list_texts(m.lines).size() == 25 && list_texts(m.left).empty() &&
                 list_texts(m.right).empty() && list_texts(m.lines) == kiv.Slowo[2].entries(),
             "all 25 pairs recorded, phrase lists empty");
    ui.check(window_text(m.remaining) == "Остават: 0" && IsWindowEnabled(m.evaluate),
             "counter 0, \"Оцени\" enabled");
}

void evaluate(Main& m) {
    Driver& ui = m.ui;
    auto& kiv = m.kiv;
    ui.click(m.evaluate);
    ui.check(window_text(m.remaining) == "Верни: 76%",
             "25 pairs with 19 right give \"Верни: 76%\"");
    ui.check(!IsWindowEnabled(m.record) && !IsWindowEnabled(m.withdraw) &&
                 !IsWindowEnabled(m.evaluate),
             "answering ends: \"Избрах\", \"Върни\", \"Оцени\" disabled");
    ui.check(IsWindowVisible(m.verdict) && selected_row(m.lines) == 0 &&
                 window_text(m.verdict) == "ДА" &&
                 brush_colour(m.verdict, WM_CTLCOLORSTATIC) == RGB(0, 255, 0),
             "review opens on line 0: green \"ДА\"");

    const auto& content = kiv.content();
    const int wrong =
        row_of(m.lines, content.Danni[0].text(21) + " " + content.Danni[1].text(right_for(21)));
    ui.click_row(m.lines, wrong);
    ui.check(wrong >= 0 && window_text(m.verdict) == "НЕ" &&
                 brush_colour(m.verdict, WM_CTLCOLORSTATIC) == RGB(255, 0, 0),
             "a wrong line shows red \"НЕ\"");

    ui.click(m.explain);
    const std::string shown = window_text(m.text);
    ui.check(shown.find("\"" + content.Danni[0].text(21) + "\" е във връзка с \"" +
                        content.Danni[1].text(21) + "\"") != std::string::npos,
             "\"Обясни\" names the right phrase of the line's left phrase");
}

// The WinEvents screen readers listen to, as they arrive in this process.
struct WinEvent {
    DWORD event;
    HWND window;
};
std::vector<WinEvent> win_events;

void CALLBACK on_win_event(HWINEVENTHOOK /*hook*/, DWORD event, HWND window, LONG /*object*/,
                           LONG /*child*/, DWORD /*thread*/, DWORD /*time*/) {
    win_events.push_back({event, window});
}

bool told(DWORD event, HWND window) {
    return std::any_of(win_events.begin(), win_events.end(),
                       [&](const WinEvent& e) { return e.event == event && e.window == window; });
}

// What a learner who cannot see the screen hears, and Esc where a multi-line
// edit box would turn it into a close.
void screen_reader_and_escape(Main& m, bool hooked) {
    Driver& ui = m.ui;
    const auto& content = m.kiv.content();
    ui.check(hooked, "a WinEvent hook listens as a screen reader does");
    ui.check(told(EVENT_OBJECT_NAMECHANGE, m.remaining),
             "the counter label's new caption is told (name change)");
    // A second wrong line: the verdict stays "НЕ" and is told again.
    win_events.clear();
    const int wrong =
        row_of(m.lines, content.Danni[0].text(22) + " " + content.Danni[1].text(right_for(22)));
    ui.click_row(m.lines, wrong);
    ui.check(wrong >= 0 && window_text(m.verdict) == "НЕ" &&
                 told(EVENT_OBJECT_VALUECHANGE, m.verdict),
             "the verdict of a newly selected line is told, the same \"НЕ\" again");
    win_events.clear();
    ui.click(m.explain);
    ui.check(told(EVENT_OBJECT_VALUECHANGE, m.text), "the explanation is told (value change)");

    SetFocus(m.text);
    ui.check(GetFocus() == m.text, "the explanation box takes the focus");
    ui.key(VK_ESCAPE);
    ui.check(!ui.take_quit() && IsWindow(m.window) && IsWindowVisible(m.window) &&
                 list_texts(m.lines).size() == 25 && m.kiv.Slowo[2].count() == 25,
             "Esc in the explanation box leaves the program running with its pairs");
    ui.check(GetFocus() == m.text, "and the focus where it was");
}

void pictures(Main& m) {
    Driver& ui = m.ui;
    kiv::content::Kiv_Graphika* pictures = m.kiv.pictures_window();
    if (!pictures) {
        ui.skip("pictures window not created by the load step");
        return;
    }
    const HWND window = ui.window(*pictures);
    ui.check(window && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0 &&
                 !IsWindowVisible(window),
             "pictures window: a hidden tool window");
    ui.click_static(m.picture);
    ui.check(!IsWindowVisible(window),
             "a click on the picture area opens nothing for an item without a picture");
}

COLORREF colour_of(std::uint32_t argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// Whether the control shows the made-up picture unscaled from its top-left
// corner to wherever its client area cuts it off.
bool shows_picture(HWND window, HWND control) {
    // The part of the control inside its window: the window may cut it off
    // as well.
    RECT client{};
    GetClientRect(control, &client);
    RECT parent{};
    GetClientRect(window, &parent);
    MapWindowPoints(window, control, reinterpret_cast<POINT*>(&parent), 2);
    IntersectRect(&client, &client, &parent);
    const int x = client.right - 1;
    const int y = client.bottom - 1;
    return x > 0 && y > 0 &&
           pixel(window, control, 0, 0) == colour_of(kiv::test_support::corner_pixel) &&
           pixel(window, control, 7, 3) == colour_of(kiv::test_support::gradient_pixel(7, 3)) &&
           pixel(window, control, x, y) == colour_of(kiv::test_support::gradient_pixel(x, y));
}

// A content whose item 3 has a picture: the picture area and the enlarged
// view in the pictures window.
void pictures_enlarged(Driver& ui, kiv::toolkit::win32::Desktop& main_desktop) {
    const kiv::content::TestContent content = kiv::test_support::picture_content();
    kiv::app::Program program(content);
    kiv::run::Kiv& kiv = program.kiv();
    ui.use(program.desktop());
    ui.pump();
    const HWND window = ui.window(kiv);
    const HWND left = ui.control(kiv, "Slowo(0)");
    const HWND right = ui.control(kiv, "Slowo(1)");
    const HWND area = ui.control(kiv, "Grafika(0)");
    const int item_row = row_of(left, content.Danni[0].text(kiv::test_support::picture_item - 1));
    ui.click_row(left, item_row);
    ui.check(item_row >= 0 && shows_picture(window, area),
             "picture area: the item's picture unscaled from the top-left, cut off at the edges");

    ui.click_static(area);
    kiv::content::Kiv_Graphika* pictures = kiv.pictures_window();
    const HWND enlarged = pictures ? ui.window(*pictures) : nullptr;
    RECT outer{};
    GetWindowRect(enlarged, &outer);
    const int dpi = ui.dpi(window);
    const LONG style = GetWindowLongW(enlarged, GWL_STYLE);
    ui.check(enlarged && IsWindowVisible(enlarged) &&
                 (GetWindowLongW(enlarged, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0 &&
                 (style & (WS_CAPTION | WS_SYSMENU)) == (WS_CAPTION | WS_SYSMENU) &&
                 (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0 &&
                 !GetWindow(enlarged, GW_OWNER) &&
                 outer.right - outer.left == kiv::toolkit::win32::twips_to_device(1795, dpi) &&
                 outer.bottom - outer.top == kiv::toolkit::win32::twips_to_device(2065, dpi),
             "a click opens the pictures window: a tool window of 1795 x 2065 twips");
    ui.check(pictures && shows_picture(enlarged, ui.control(*pictures, "Graphika(0)")),
             "the enlarged view shows the picture from its corner");

    ui.click_row(right, 2);
    ui.check(IsWindowVisible(enlarged), "selecting a right phrase leaves the enlarged view open");
    ui.click_row(left, item_row == 0 ? 1 : 0);
    ui.check(!IsWindowVisible(enlarged), "selecting a left phrase hides it");

    ui.click_row(left, item_row);
    ui.click_static(area);
    SendMessageW(enlarged, WM_CLOSE, 0, 0);
    ui.pump();
    ui.check(!IsWindow(enlarged) && !ui.take_quit(),
             "its close box closes the pictures window, not the program");
    ui.click_static(area);
    pictures = kiv.pictures_window();
    const HWND again = pictures ? ui.window(*pictures) : nullptr;
    ui.check(again && IsWindowVisible(again) &&
                 shows_picture(again, ui.control(*pictures, "Graphika(0)")),
             "the next click opens a new pictures window");
    ui.use(main_desktop);
}

LOGFONTW font_of(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (handle)
        GetObjectW(handle, sizeof(font), &font);
    return font;
}

bool font_is(HWND control, const std::string& face, double points, int dpi) {
    const LOGFONTW font = font_of(control);
    return narrow(font.lfFaceName) == face &&
           font.lfHeight == -kiv::toolkit::win32::points_to_device(points, dpi) &&
           font.lfCharSet == RUSSIAN_CHARSET;
}

int position(HWND trackbar) {
    return static_cast<int>(SendMessageW(trackbar, TBM_GETPOS, 0, 0));
}

bool checked(HWND option) {
    return SendMessageW(option, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void dialog(Main& m) {
    Driver& ui = m.ui;
    auto& kiv = m.kiv;
    ui.menu(m.window, "Color");
    kiv::appearance::Cwiat* cwiat = kiv.dialog();
    const HWND window = cwiat ? ui.window(*cwiat) : nullptr;
    ui.check(window && IsWindowVisible(window) &&
                 window_text(window) == "Формиране на цвят/избор на шрифт",
             "\"Color\" opens the colour dialog");
    ui.check(window && !GetWindow(window, GW_OWNER) && IsWindowEnabled(m.window),
             "the dialog has no owner and the main window stays usable");
    ui.menu(m.window, "Color");
    ui.check(kiv.dialog() == cwiat && top_level_count("Формиране на цвят/избор на шрифт") == 1,
             "\"Color\" again opens no second dialog");
    if (!window)
        return;
    const int dpi = ui.dpi(window);
    auto control = [&](const std::string& name) { return ui.control(*cwiat, name); };
    const HWND red = control("Slider1(0)");
    const HWND green = control("Slider1(1)");
    const HWND blue = control("Slider1(2)");
    const HWND options[] = {control("Option1(0)"), control("Option1(1)"), control("Option1(2)")};
    const HWND values[] = {control("Label_ST(0)"), control("Label_ST(1)"), control("Label_ST(2)")};
    const HWND code = control("Label_Cv(3)");
    const HWND sizes = control("List_font(1)");
    const HWND sample = control("Text_Cv(0)");
    const HWND swatch = control("picColor");
    const auto& cweta = kiv.Cweta[0];

    ui.check(menu_captions(window) == std::vector<std::string>{"Запис", "Отказ"},
             "dialog menu: Запис, Отказ");
    {
        SetFocus(swatch);
        // Round the dialog by Tab and back by Shift+Tab; the option buttons
        // are one stop, the chosen one. Moving the focus chooses no target.
        const std::vector<HWND> order{swatch, red, green, blue, sizes, sample, options[0]};
        std::vector<HWND> forward;
        for (std::size_t i = 0; i < order.size(); ++i) {
            ui.key(VK_TAB);
            forward.push_back(GetFocus());
        }
        std::vector<HWND> backward;
        for (std::size_t i = 0; i < order.size(); ++i) {
            ui.key(VK_TAB, true);
            backward.push_back(GetFocus());
        }
        std::vector<HWND> expected(order.begin() + 1, order.end());
        expected.push_back(order.front());
        ui.check(forward == expected && backward == std::vector<HWND>(order.rbegin(), order.rend()),
                 "Tab visits swatch, sliders, size list, sample and the chosen option button");
        ui.check(cwiat->Current_Target == 0 && checked(options[0]),
                 "and chooses no target on the way");
    }
    ui.check(class_name(red) == "msctls_trackbar32" &&
                 SendMessageW(red, TBM_GETRANGEMAX, 0, 0) == 255 && position(red) == 128 &&
                 position(green) == 0 && position(blue) == 0,
             "sliders: trackbars from 0 to 255 at 128, 0, 0");
    ui.check(checked(options[0]) && !checked(options[1]) && !checked(options[2]),
             "\"Цвят форма\" is the chosen target at opening");
    ui.check(brush_colour(options[0], WM_CTLCOLORSTATIC) == RGB(128, 0, 0) &&
                 brush_colour(options[1], WM_CTLCOLORSTATIC) == RGB(255, 255, 255) &&
                 brush_colour(options[2], WM_CTLCOLORSTATIC) == RGB(8, 0, 0) &&
                 pixel(window, swatch, 4, 4) == RGB(128, 0, 0),
             "swatches of the three targets and the mixed colour");
    ui.check(window_text(values[0]) == "R" && window_text(values[1]) == "G" &&
                 window_text(values[2]) == "B" && window_text(code) == "Цвят",
             "value labels and code line as designed");
    ui.check(selected_row(sizes) >= 0 &&
                 list_texts(sizes)[static_cast<std::size_t>(selected_row(sizes))] == "12" &&
                 font_is(sample, "Times New Roman", 12, dpi),
             "size 12 chosen, the sample in Times New Roman 12, Cyrillic character set");
    const auto& fonts = kiv.screen_fonts();
    std::vector<std::string> families;
    for (int i = 0; i < fonts.count(); ++i)
        families.push_back(fonts.name(i));
    std::sort(families.begin(), families.end());
    ui.check(!families.empty() &&
                 std::adjacent_find(families.begin(), families.end()) == families.end() &&
                 std::none_of(families.begin(), families.end(),
                              [](const std::string& f) { return f.empty() || f[0] == '@'; }),
             "screen fonts: every installed family once");
    ui.check(tooltip_text(window, red) == "Промяна на стойн остта на червената съставка " &&
                 name_label(options[0]).size() > 0,
             "dialog tooltips and accessible names");

    ui.click(options[1]);
    ui.check(checked(options[1]) && !checked(options[0]) && position(red) == 255 &&
                 position(green) == 255 && position(blue) == 255 &&
                 window_text(values[0]) == "255" &&
                 window_text(code).ends_with(" 16777215 /HFFFFFF"),
             "\"Фон текст\" moves the sliders to its white");
    ui.click(options[0]);
    ui.check(checked(options[0]) && pixel(window, nullptr, 2, 2) == RGB(128, 0, 0) &&
                 window_text(code).ends_with(" 128 /H80"),
             "back to \"Цвят форма\": the dialog shows the window colour");

    ui.drag(red, 255);
    ui.check(position(red) == 255 && cweta.text(3) == "255" && cweta.text(4) == "255" &&
                 window_text(values[0]) == "255" && pixel(window, nullptr, 2, 2) == RGB(255, 0, 0),
             "moving the red slider mixes pure red and writes it into the appearance list");
    ui.check(kiv.background() == 32768u && pixel(m.window, nullptr, 3, 3) == RGB(0, 128, 0),
             "the main window waits for \"Запис\"");

    const int fourteen = [&] {
        const auto rows = list_texts(sizes);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == "14")
                return static_cast<int>(i);
        return -1;
    }();
    ui.click_row(sizes, fourteen);
    ui.check(fourteen >= 0 && cweta.text(2) == "14" && font_is(sample, "Times New Roman", 14, dpi),
             "size 14 sets the sample's font and the appearance list");

    ui.menu(window, "Запис");
    ui.check(!kiv.dialog() && !IsWindow(window), "\"Запис\" closes the dialog");
    ui.check(kiv.background() == 255u && pixel(m.window, nullptr, 3, 3) == RGB(255, 0, 0),
             "\"Запис\" repaints the main window red");
    ui.check(brush_colour(m.lines, WM_CTLCOLORLISTBOX) == RGB(255, 255, 255) &&
                 brush_colour(m.text, WM_CTLCOLORSTATIC) == RGB(255, 255, 255),
             "lists and explanation box take the text background");
    ui.check(font_is(m.left, "Times New Roman", 14, dpi) &&
                 font_is(m.text, "Times New Roman", 14, dpi) &&
                 font_is(m.remaining, "Times New Roman", 12, dpi),
             "lists and explanation box in 14 points, the counter keeps its font");

    // "Отказ" applies nothing; the next opening shows the moved value.
    ui.menu(m.window, "Color");
    cwiat = kiv.dialog();
    const HWND again = cwiat ? ui.window(*cwiat) : nullptr;
    const HWND green_again = cwiat ? ui.control(*cwiat, "Slider1(1)") : nullptr;
    ui.drag(green_again, 200);
    if (again)
        ui.menu(again, "Отказ");
    ui.check(again && !IsWindow(again) && kiv.background() == 255u && cweta.text(5) == "200",
             "\"Отказ\" closes without applying; the list keeps the move");
}

// What Windows sends when the window moves to a screen of another DPI.
void change_dpi(Driver& ui, HWND window, int dpi) {
    RECT suggested{};
    GetWindowRect(window, &suggested);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    ui.pump();
}

void dpi_change(Main& m) {
    Driver& ui = m.ui;
    using kiv::toolkit::win32::twips_to_device;
    const int dpi = ui.dpi(m.window);
    const int high = dpi * 3 / 2;
    change_dpi(ui, m.window, high);
    RECT outer{};
    GetWindowRect(m.window, &outer);
    RECT list{};
    GetWindowRect(m.left, &list);
    ui.check(outer.right - outer.left == twips_to_device(11250, high) &&
                 list.right - list.left == twips_to_device(3135, high) &&
                 font_is(m.remaining, "Times New Roman", 12, high),
             "on a screen of 1.5 times the DPI the window, its controls and fonts grow with it");
    change_dpi(ui, m.window, dpi);
    GetWindowRect(m.window, &outer);
    ui.check(outer.right - outer.left == twips_to_device(11250, dpi), "and shrink back");
}

void ending(Main& m) {
    Driver& ui = m.ui;
    ui.menu(m.window, "Color");
    const HWND dialog = m.kiv.dialog() ? ui.window(*m.kiv.dialog()) : nullptr;
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    ui.check(dialog && !IsWindow(dialog) && !m.kiv.dialog() && !ui.take_quit(),
             "the dialog's close box closes the dialog only");
    ui.menu(m.window, "Color");
    ui.take_quit();
    ui.menu(m.window, "Exit");
    ui.check(ui.take_quit(), "\"Exit\" ends the program at once, also with the dialog open");
    SendMessageW(m.window, WM_CLOSE, 0, 0);
    ui.check(ui.take_quit(), "the close box ends the program");
}

} // namespace

int main() {
    kiv::toolkit::set_collation_locale("bg-BG");
    kiv::app::Program program(kiv::content::built_in_content());
    kiv::run::Kiv& kiv = program.kiv();
    Driver ui(program.desktop());
    ui.pump();

    Main m{kiv, ui, ui.window(kiv), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    m.left = m.control("Slowo(0)");
    m.right = m.control("Slowo(1)");
    m.lines = m.control("Slowo(2)");
    m.record = m.control("Uprawl(0)");
    m.withdraw = m.control("Uprawl(1)");
    m.evaluate = m.control("Uprawl(2)");
    m.explain = m.control("Uprawl(3)");
    m.remaining = m.control("Ndapis");
    m.text = m.control("Prowerka(0)");
    m.verdict = m.control("Prowerka(1)");
    m.picture = m.control("Grafika(0)");

    start_up(m);
    keyboard(m);
    learner_only(m);
    pictures(m);
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, on_win_event,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    answer(m);
    evaluate(m);
    screen_reader_and_escape(m, hook != nullptr);
    if (hook)
        UnhookWinEvent(hook);
    dialog(m);
    dpi_change(m);
    ending(m);
    pictures_enlarged(ui, program.desktop());
    return ui.summary();
}
