// End to end on real windows: the learner's whole test and the Tab order that
// every front end runs, here through the Win32 learner driver, and at the
// story's moments what only the native windows can show: window styles and
// sizes in twips, selections made by code never coming back as a learner's,
// accessible names, native fonts and a change of DPI.
#include "app/win32/program.h"
#include "appearance/cwiat.h"
#include "e2e_support.h"
#include "frontends/win32/dpi.h"
#include "platform/collation.h"
#include "platform/utf16.h"
#include "run/pictures_window.h"
#include "story/tab_order_story.h"
#include "story/whole_test_story.h"
#include "support/picture_content.h"
#include "verdict_ink.h"
#include "win32_learner_driver.h"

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
using kiv::platform::narrow;
using kiv::story::Moment;

struct Main {
    kiv::run::Kiv& kiv;
    Driver& ui;
    HWND window;
    HWND left, right, lines, record, withdraw, evaluate, explain, remaining, text, verdict, picture;

    HWND control(const std::string& name) const { return ui.control(kiv, name); }
};

Main main_of(kiv::run::Kiv& kiv, Driver& ui) {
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
    return m;
}

void native_start_up(Main& m) {
    Driver& ui = m.ui;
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

    int native_lists = 0;
    for (HWND child = GetWindow(m.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (class_name(child) == "listbox")
            ++native_lists;
    ui.check(native_lists == 3 && !ui.view(m.kiv).native_control("dum_N(0)") &&
                 !ui.view(m.kiv).native_control("Cweta(0)"),
             "working lists have no native control");

    // Screen readers take a list's or edit box's name from the label before
    // it.
    ui.check(name_label(m.left) == "Леви изрази" && name_label(m.right) == "Десни изрази" &&
                 name_label(m.lines) == "Въведени отговори" &&
                 name_label(m.text) == "Указания и обяснения" &&
                 name_label(m.picture) == "Картина към елемента",
             "accessible names of lists, edit box and picture area");

    ui.check(pixel(m.window, m.record, 4, 4) == RGB(255, 128, 0) &&
                 pixel(m.window, m.evaluate, 4, 4) == RGB(192, 192, 255),
             "coloured buttons paint their own background");

    const kiv::run::Kiv_Graphika* pictures = m.kiv.pictures_window();
    const HWND window = pictures ? ui.window(*pictures) : nullptr;
    ui.check(window && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0 &&
                 !IsWindowVisible(window),
             "pictures window: a hidden tool window");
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

void pictures_window_frame(Main& m) {
    Driver& ui = m.ui;
    ui.check(shows_picture(m.window, m.picture),
             "picture area: the picture cut off at the edges, not scaled");
    kiv::run::Kiv_Graphika* pictures = m.kiv.pictures_window();
    const HWND enlarged = pictures ? ui.window(*pictures) : nullptr;
    RECT outer{};
    GetWindowRect(enlarged, &outer);
    const int dpi = ui.dpi(m.window);
    const LONG style = GetWindowLongW(enlarged, GWL_STYLE);
    ui.check(enlarged && IsWindowVisible(enlarged) &&
                 (GetWindowLongW(enlarged, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0 &&
                 (style & (WS_CAPTION | WS_SYSMENU)) == (WS_CAPTION | WS_SYSMENU) &&
                 (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0 &&
                 !GetWindow(enlarged, GW_OWNER) &&
                 outer.right - outer.left == kiv::toolkit::win32::twips_to_device(1795, dpi) &&
                 outer.bottom - outer.top == kiv::toolkit::win32::twips_to_device(2065, dpi),
             "the pictures window: a tool window of 1795 x 2065 twips");
    ui.check(pictures && shows_picture(enlarged, ui.control(*pictures, "Graphika(0)")),
             "the enlarged view shows the picture cut off at its edges");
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
    return kiv::platform::narrow(font.lfFaceName) == face &&
           font.lfHeight == -kiv::toolkit::win32::points_to_device(points, dpi) &&
           font.lfCharSet == RUSSIAN_CHARSET;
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
// edit box would turn it into a close. In review, a wrong line explained.
void screen_reader_and_escape(Main& m, bool hooked) {
    Driver& ui = m.ui;
    ui.check(hooked, "a WinEvent hook listens as a screen reader does");
    ui.check(told(EVENT_OBJECT_NAMECHANGE, m.remaining),
             "the counter label's new caption is told (name change)");
    // Another wrong line: its verdict, "НЕ" again, is told again.
    const int explained = static_cast<int>(SendMessageW(m.lines, LB_GETCURSEL, 0, 0));
    const int count = static_cast<int>(SendMessageW(m.lines, LB_GETCOUNT, 0, 0));
    bool retold = false;
    int wrong = -1;
    for (int row = 0; row < count && wrong < 0; ++row) {
        if (row == explained)
            continue;
        win_events.clear();
        ui.click_row(m.lines, row);
        if (window_text(m.verdict) == "НЕ") {
            wrong = row;
            retold = told(EVENT_OBJECT_VALUECHANGE, m.verdict);
        }
    }
    ui.check(wrong >= 0 && retold,
             "the verdict of a newly selected line is told, the same \"НЕ\" again");
    win_events.clear();
    ui.click(m.explain);
    ui.check(told(EVENT_OBJECT_VALUECHANGE, m.text), "the explanation is told (value change)");

    const int lines = m.kiv.Slowo[2].count();
    SetFocus(m.text);
    ui.check(GetFocus() == m.text, "the explanation box takes the focus");
    ui.key(VK_ESCAPE);
    ui.check(!ui.take_quit() && IsWindow(m.window) && IsWindowVisible(m.window) &&
                 static_cast<int>(list_texts(m.lines).size()) == lines &&
                 m.kiv.Slowo[2].count() == lines,
             "Esc in the explanation box leaves the program running with its pairs");
    ui.check(GetFocus() == m.text, "and the focus where it was");
}

// Round the dialog by Tab and back by Shift+Tab; the option buttons are one
// stop, the chosen one. Moving the focus chooses no target.
void dialog_tab_order(Main& m) {
    Driver& ui = m.ui;
    kiv::appearance::Cwiat* cwiat = m.kiv.dialog();
    if (!cwiat)
        return;
    const std::vector<HWND> order{
        ui.control(*cwiat, "picColor"),     ui.control(*cwiat, "Slider1(0)"),
        ui.control(*cwiat, "Slider1(1)"),   ui.control(*cwiat, "Slider1(2)"),
        ui.control(*cwiat, "List_font(1)"), ui.control(*cwiat, "Text_Cv(0)"),
        ui.control(*cwiat, "Option1(0)")};
    const int target = cwiat->Current_Target;
    SetFocus(order.front());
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
    ui.check(cwiat->Current_Target == target &&
                 SendMessageW(order.back(), BM_GETCHECK, 0, 0) == BST_CHECKED,
             "and chooses no target on the way");
}

void dialog_opened(Main& m) {
    Driver& ui = m.ui;
    kiv::appearance::Cwiat* cwiat = m.kiv.dialog();
    const HWND window = cwiat ? ui.window(*cwiat) : nullptr;
    ui.check(window && !GetWindow(window, GW_OWNER) && IsWindowEnabled(m.window),
             "the dialog has no owner and the main window stays usable");
    if (!window)
        return;
    const HWND red = ui.control(*cwiat, "Slider1(0)");
    ui.check(class_name(red) == "msctls_trackbar32" &&
                 SendMessageW(red, TBM_GETRANGEMIN, 0, 0) == 0 &&
                 SendMessageW(red, TBM_GETRANGEMAX, 0, 0) == 255,
             "sliders: trackbars from 0 to 255");
    ui.check(font_is(ui.control(*cwiat, "Text_Cv(0)"), "Times New Roman", 12, ui.dpi(window)),
             "the sample in Times New Roman 12, Cyrillic character set");
    // The option buttons answer a screen reader themselves (kiv_msaa reads them).
    ui.check(name_label(ui.control(*cwiat, "Slider1(0)")) == cwiat->Slider1[0].accessible_name() &&
                 name_label(ui.control(*cwiat, "Text_Cv(0)")) ==
                     cwiat->Text_Cv[0].accessible_name(),
             "the dialog's slider and sample are named by the labels before them");
}

void size_chosen(Main& m) {
    Driver& ui = m.ui;
    kiv::appearance::Cwiat* cwiat = m.kiv.dialog();
    const HWND window = cwiat ? ui.window(*cwiat) : nullptr;
    ui.check(window &&
                 font_is(ui.control(*cwiat, "Text_Cv(0)"), "Times New Roman", 14, ui.dpi(window)),
             "size 14 sets the sample's font");
}

void after_zapis(Main& m) {
    const int dpi = m.ui.dpi(m.window);
    m.ui.check(font_is(m.left, "Times New Roman", 14, dpi) &&
                   font_is(m.text, "Times New Roman", 14, dpi) &&
                   font_is(m.remaining, "Times New Roman", 12, dpi),
               "lists and explanation box in 14 points, the counter keeps its font");
}

void dpi_change(Main& m) {
    Driver& ui = m.ui;
    using kiv::toolkit::win32::twips_to_device;
    const int dpi = ui.dpi(m.window);
    const int high = dpi * 3 / 2;
    ui.change_dpi(m.window, high);
    RECT outer{};
    GetWindowRect(m.window, &outer);
    RECT list{};
    GetWindowRect(m.left, &list);
    ui.check(outer.right - outer.left == twips_to_device(11250, high) &&
                 list.right - list.left == twips_to_device(3135, high) &&
                 font_is(m.remaining, "Times New Roman", 12, high),
             "on a screen of 1.5 times the DPI the window, its controls and fonts grow with it");
    ui.change_dpi(m.window, dpi);
    GetWindowRect(m.window, &outer);
    ui.check(outer.right - outer.left == twips_to_device(11250, dpi), "and shrink back");
}

} // namespace

int main() {
    kiv::platform::set_collation_locale("bg-BG");
    // One count of checks over every plan, each on a program of its own.
    Driver ui;
    for (const kiv::story::StoryPlan& plan : kiv::story::story_plans()) {
        std::printf("story: %s\n", plan.name.c_str());
        const kiv::content::TestContent content = kiv::story::story_content();
        kiv::app::Program program(content);
        ui.use(program.desktop());
        ui.pump();
        Main m = main_of(program.kiv(), ui);
        Win32LearnerDriver learner(ui);
        HWINEVENTHOOK hook = nullptr;
        kiv::story::run_whole_test_story(program.kiv(), learner, plan, [&](Moment moment) {
            switch (moment) {
            case Moment::StartUp:
                native_start_up(m);
                learner_only(m);
                // Listening from here on, as a screen reader would.
                hook =
                    SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
                                    on_win_event, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
                break;
            case Moment::PicturesOpen:
                pictures_window_frame(m);
                break;
            case Moment::DialogOpen:
                dialog_opened(m);
                dialog_tab_order(m);
                break;
            case Moment::SizeChosen:
                size_chosen(m);
                break;
            case Moment::AfterZapis:
                after_zapis(m);
                break;
            case Moment::BeforeEnding:
                dpi_change(m);
                break;
            case Moment::Explained:
                screen_reader_and_escape(m, hook != nullptr);
                verdict_words_whole(ui, m.window, m.lines, m.verdict);
                break;
            }
        });
        if (hook)
            UnhookWinEvent(hook);
        win_events.clear();
        ui.pump();
    }
    std::printf("story: the Tab order\n");
    {
        const kiv::content::TestContent content = kiv::story::tab_order_content();
        kiv::app::Program program(content);
        ui.use(program.desktop());
        ui.pump();
        Win32LearnerDriver learner(ui);
        kiv::story::run_tab_order_story(program.kiv(), learner);
        ui.pump();
    }
    return ui.summary();
}
