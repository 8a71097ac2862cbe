// What a screen reader reads from kiv.exe's windows through MSAA (oleacc's
// AccessibleObjectFromWindow and IAccessible) and the WinEvents it hears, as
// far as the oleacc at hand answers: the remaining count and the grade on the
// label, ДА/НЕ on the indicator and in the name of the answer line it is for,
// the explanation in the explanation box, and a name or value change event
// for each change, the picture area as a picture by its name, and the colour
// dialog's
// option buttons named after their captions, with their check marks; and
// what the live count label makes a screen reader speak: UI Automation
// notifications where uiautomationcore.dll has them (run with the recording
// stand-in, uia_notification_spy.cpp), the label's live region changes where
// it has none (Wine's own).
// oleacc.dll is loaded at run time, so that a missing one is a failed check.
#include "app/win32/program.h"
#include "appearance/cwiat.h"
#include "content/numbers.h"
#include "frontends/win32/option_button_accessible.h"
#include "platform/collation.h"
#include "platform/utf16.h"
#include "run/kiv.h"
#include "support/tally.h"
#include "toolkit/live_status.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

namespace {

using kiv::platform::narrow;

using ObjectFromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
using RoleText = UINT(WINAPI*)(DWORD, LPWSTR, UINT);
ObjectFromWindow object_from_window = nullptr;
RoleText role_text = nullptr;

kiv::test_support::Tally tally;

void check(bool ok, const std::string& what) {
    tally.check(ok, what);
}

void skip(const std::string& what) {
    tally.skip(what);
}

// What oleacc tells of a window's client object; `answered` says which of
// the three it answered at all.
struct Exposed {
    bool object = false;
    bool has_name = false;
    bool has_role = false;
    bool has_value = false;
    std::string name;
    std::string role;
    std::string value;
    long role_id = 0;
    long state = 0;
};

std::string bstr_text(BSTR b) {
    std::string s = b ? kiv::platform::narrow(std::wstring(b, SysStringLen(b))) : std::string();
    SysFreeString(b);
    return s;
}

Exposed read(HWND window) {
    Exposed e;
    IAccessible* acc = nullptr;
    if (!window ||
        FAILED(object_from_window(window, static_cast<DWORD>(OBJID_CLIENT),
                                  kiv::toolkit::win32::kAccessibleIid,
                                  reinterpret_cast<void**>(&acc))) ||
        !acc)
        return e;
    e.object = true;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (acc->get_accName(self, &name) == S_OK) {
        e.has_name = true;
        e.name = bstr_text(name);
    }
    VARIANT role;
    VariantInit(&role);
    if (acc->get_accRole(self, &role) == S_OK && role.vt == VT_I4) {
        e.has_role = true;
        wchar_t text[128] = {};
        if (role_text)
            role_text(static_cast<DWORD>(role.lVal), text, 128);
        e.role = kiv::platform::narrow(text) + " (" + std::to_string(role.lVal) + ")";
        e.role_id = role.lVal;
    }
    VariantClear(&role);
    VARIANT state;
    VariantInit(&state);
    if (acc->get_accState(self, &state) == S_OK && state.vt == VT_I4)
        e.state = state.lVal;
    VariantClear(&state);
    BSTR value = nullptr;
    if (acc->get_accValue(self, &value) == S_OK) {
        e.has_value = true;
        e.value = bstr_text(value);
    }
    acc->Release();
    return e;
}

// The name of one child (a list's row n is child n + 1); empty when oleacc
// gives none.
std::optional<std::string> child_name(HWND window, long child) {
    IAccessible* acc = nullptr;
    if (!window ||
        FAILED(object_from_window(window, static_cast<DWORD>(OBJID_CLIENT),
                                  kiv::toolkit::win32::kAccessibleIid,
                                  reinterpret_cast<void**>(&acc))) ||
        !acc)
        return std::nullopt;
    VARIANT which;
    VariantInit(&which);
    which.vt = VT_I4;
    which.lVal = child;
    BSTR name = nullptr;
    std::optional<std::string> result;
    if (acc->get_accName(which, &name) == S_OK)
        result = bstr_text(name);
    acc->Release();
    return result;
}

std::string shown(const std::string& text) {
    std::string s = text.substr(0, 60);
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return "\"" + s + (text.size() > 60 ? "...\"" : "\"");
}

void describe(const std::string& control, HWND window) {
    const Exposed e = read(window);
    if (!e.object) {
        std::printf("msaa %-12s no accessible object\n", control.c_str());
        return;
    }
    std::printf("msaa %-12s name=%s role=%s value=%s\n", control.c_str(),
                e.has_name ? shown(e.name).c_str() : "(none)",
                e.has_role ? e.role.c_str() : "(none)",
                e.has_value ? shown(e.value).c_str() : "(none)");
}

// The WinEvents a screen reader listens to, as they arrive in this process.
struct WinEvent {
    DWORD event;
    HWND window;
    LONG object;
};
std::vector<WinEvent> events;

void CALLBACK on_win_event(HWINEVENTHOOK /*hook*/, DWORD event, HWND window, LONG object,
                           LONG /*child*/, DWORD /*thread*/, DWORD /*time*/) {
    events.push_back({event, window, object});
}

bool told(DWORD event, HWND window) {
    return std::any_of(events.begin(), events.end(),
                       [&](const WinEvent& e) { return e.event == event && e.window == window; });
}

void pump(kiv::app::Program& program) {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        if (program.desktop().handle_keyboard(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int row_of(const kiv::run::Kiv& kiv, int side, int id) {
    const auto& ids = kiv.dum_N[static_cast<std::size_t>(side)];
    for (int row = 0; row < ids.count(); ++row)
        if (ids.text(row) == kiv::content::decimal(id))
            return row;
    return -1;
}

// The right phrase the learner pairs with left phrase k (1-based ids): the
// right one for the first 19, a wrong one (rotated among the last six) for
// the others.
int right_for(int k) {
    return k <= 19 ? k : 20 + (k - 20 + 1) % 6;
}

// A label's name is what it shows; a change is told as a name change.
void label_reads(kiv::app::Program& program, HWND label, const std::string& expected,
                 const std::string& when, bool event_expected) {
    pump(program);
    const Exposed e = read(label);
    if (!e.object || !e.has_name)
        skip("oleacc gives the label no name " + when);
    else
        check(e.name == expected, "the count label reads " + shown(expected) + " " + when +
                                      " (read " + shown(e.name) + ")");
    if (event_expected)
        check(told(EVENT_OBJECT_NAMECHANGE, label), "a name change is told " + when);
}

// A text box's value is its text; a change is told as a value change.
void text_reads(kiv::app::Program& program, HWND box, const std::string& expected,
                const std::string& what) {
    pump(program);
    const Exposed e = read(box);
    if (!e.object || !e.has_value)
        skip("oleacc gives " + what + " no value");
    else
        check(e.value.find(expected) != std::string::npos,
              what + " reads " + shown(expected) + " (read " + shown(e.value) + ")");
    check(told(EVENT_OBJECT_VALUECHANGE, box), "a value change is told for " + what);
}

// The option buttons show no caption of their own (a label beside each
// does): each is read by its caption, as an option button, checked as the
// model is.
void options_read(kiv::app::Program& program, const kiv::appearance::Cwiat& dialog,
                  const std::string& when) {
    pump(program);
    for (int i = 0; i < 3; ++i) {
        const auto& option = dialog.Option1[static_cast<std::size_t>(i)];
        const Exposed e = read(static_cast<HWND>(program.native_control(dialog, option.name())));
        const std::string what = option.name() + " " + when;
        check(e.object && e.name == option.accessible_name(), what + " is named " +
                                                                  shown(option.accessible_name()) +
                                                                  " (read " + shown(e.name) + ")");
        check(e.role_id == ROLE_SYSTEM_RADIOBUTTON,
              what + " is an option button (read " + e.role + ")");
        check(((e.state & STATE_SYSTEM_CHECKED) != 0) == option.checked(),
              what + (option.checked() ? " is" : " is not") + " checked");
    }
}

// The recording stand-in for uiautomationcore.dll, when it is the one loaded.
using SpyCount = int (*)();
using SpyText = const wchar_t* (*)(int, HWND*, int*, int*);
SpyCount spy_count = nullptr;
SpyText spy_text = nullptr;

// Lets the label's utterance, queued until the press's messages are
// handled, go out.
void settle(kiv::app::Program& program) {
    pump(program);
    Sleep(60);
    pump(program);
}

// What a screen reader is made to speak after a step: the notifications
// raised on the label since `mark`, each checked for its kind and
// processing; or, without notifications, a live region change of the label.
void spoken(kiv::app::Program& program, HWND label, int mark, const std::string& expected,
            const std::string& when) {
    settle(program);
    if (!spy_count) {
        check(told(EVENT_OBJECT_LIVEREGIONCHANGED, label),
              "the label's live region change is told " + when);
        return;
    }
    std::vector<std::string> texts;
    bool all_on_label = true;
    bool all_polite = true;
    for (int i = mark; i < spy_count(); ++i) {
        HWND window = nullptr;
        int kind = -1;
        int processing = -1;
        texts.push_back(kiv::platform::narrow(spy_text(i, &window, &kind, &processing)));
        all_on_label = all_on_label && window == label;
        // ActionCompleted, ImportantMostRecent: a newer count replaces one
        // not yet spoken.
        all_polite = all_polite && kind == 2 && processing == 1;
    }
    std::string heard;
    for (const auto& t : texts)
        heard += (heard.empty() ? "" : " | ") + t;
    check(texts.size() == 1 && texts[0] == expected,
          "one notification " + shown(expected) + " " + when + " (heard " + shown(heard) + ")");
    check(all_on_label && all_polite,
          "raised on the count label, as a completed action, most recent first " + when);
}

} // namespace

int main() {
    kiv::platform::set_collation_locale("bg-BG");
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    if (oleacc) {
        object_from_window = reinterpret_cast<ObjectFromWindow>(
            reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
        role_text = reinterpret_cast<RoleText>(
            reinterpret_cast<void*>(GetProcAddress(oleacc, "GetRoleTextW")));
    }
    check(object_from_window != nullptr, "oleacc.dll gives AccessibleObjectFromWindow");
    if (const HMODULE uia = LoadLibraryW(L"uiautomationcore.dll")) {
        spy_count = reinterpret_cast<SpyCount>(
            reinterpret_cast<void*>(GetProcAddress(uia, "kiv_spy_count")));
        spy_text =
            reinterpret_cast<SpyText>(reinterpret_cast<void*>(GetProcAddress(uia, "kiv_spy_text")));
        if (!spy_text)
            spy_count = nullptr;
    }
    std::printf("UI Automation notifications: %s\n",
                spy_count ? "recorded by the stand-in uiautomationcore.dll"
                          : "none in this uiautomationcore.dll, live region changes instead");
    if (!object_from_window)
        return tally.summary();

    kiv::app::Program program(kiv::content::built_in_content());
    kiv::run::Kiv& kiv = program.kiv();
    pump(program);
    auto control = [&](const std::string& name) {
        return static_cast<HWND>(program.native_control(kiv, name));
    };
    const HWND label = control("Ndapis");
    const HWND text = control("Prowerka(0)");
    const HWND verdict = control("Prowerka(1)");

    std::printf("What each control of the main window exposes, at the start:\n");
    describe("Kiv", static_cast<HWND>(program.main_view().native_handle()));
    for (const kiv::toolkit::Control* c : kiv.controls())
        if (const HWND h = control(c->name()))
            describe(c->name(), h);

    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, on_win_event,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    check(hook != nullptr, "a WinEvent hook listens as a screen reader does");
    const HWINEVENTHOOK live_hook =
        SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                        on_win_event, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    check(live_hook != nullptr, "a WinEvent hook listens for live region changes");
    const auto mark = [] { return spy_count ? spy_count() : 0; };

    // The picture area is a picture, named; still a Tab stop, as in the Qt
    // front end, so that its enlarged view is reached by keyboard.
    const HWND picture = control("Grafika(0)");
    const Exposed area = read(picture);
    check(area.role_id == ROLE_SYSTEM_GRAPHIC,
          "the picture area is a picture (read " + area.role + ")");
    check(area.name == kiv.Grafika[0].accessible_name(),
          "the picture area is named " + shown(kiv.Grafika[0].accessible_name()) + " (read " +
              shown(area.name) + ")");

    label_reads(program, label, "Оставащи:", "at the start", false);
    const auto record = [&](int k) {
        kiv.Slowo[0].select_by_user(row_of(kiv, 0, k));
        kiv.Slowo[1].select_by_user(row_of(kiv, 1, right_for(k)));
        kiv.Uprawl[0].click_by_user();
    };
    events.clear();
    int before = mark();
    record(1);
    label_reads(program, label, "Остават: 24", "after the first pair", true);
    spoken(program, label, before, "Остават: 24", "after the first pair");
    events.clear();
    before = mark();
    for (int k = 2; k <= 25; ++k)
        record(k);
    // Unhandled in between, the presses make one utterance; "Оцени" became
    // available on the way.
    spoken(program, label, before, "Остават: 0. Оцени е достъпен", "after the last pair");
    events.clear();
    before = mark();
    kiv.Uprawl[2].click_by_user();
    label_reads(program, label, "Верни: 76%", "after \"Оцени\" with 19 of 25 right", true);
    spoken(program, label, before, "Верни: 76%", "after \"Оцени\"");
    // Review opens on line 0, a right one.
    text_reads(program, verdict, "ДА", "the indicator on a right line");

    // The line the review opens on carries its verdict in its accessible
    // name, and only in it.
    const HWND answers = control("Slowo(2)");
    const std::string first_line = kiv.Slowo[2].text(0);
    const std::optional<std::string> first_named = child_name(answers, 1);
    check(first_named == first_line + ", ДА", "the first answer line is read with its verdict " +
                                                  shown(first_line + ", ДА") + " (read " +
                                                  shown(first_named.value_or("(no name)")) + ")");
    std::wstring drawn(static_cast<std::size_t>(SendMessageW(answers, LB_GETTEXTLEN, 0, 0)) + 1,
                       L'\0');
    drawn.resize(static_cast<std::size_t>(
        SendMessageW(answers, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(drawn.data()))));
    check(kiv::platform::narrow(drawn) == first_line,
          "the list shows the line without its verdict (shows " +
              shown(kiv::platform::narrow(drawn)) + ")");

    events.clear();
    int wrong = -1;
    for (int row = 0; row < kiv.Slowo[2].count(); ++row)
        if (kiv.Slowo[2].text(row) ==
            kiv.content().Danni[0].text(22) + " " + kiv.content().Danni[1].text(right_for(23) - 1))
            wrong = row;
    kiv.Slowo[2].select_by_user(wrong);
    text_reads(program, verdict, "НЕ", "the indicator on a wrong line");
    const std::string wrong_line = kiv.Slowo[2].text(wrong);
    const std::optional<std::string> wrong_named = child_name(answers, wrong + 1);
    check(wrong_named == wrong_line + ", НЕ",
          "the wrong line, selected, is read with its verdict " + shown(wrong_line + ", НЕ") +
              " (read " + shown(wrong_named.value_or("(no name)")) + ")");
    check(told(EVENT_OBJECT_NAMECHANGE, answers), "a name change is told for the answer lines");
    // The line left behind is read by its text again, where oleacc reads
    // rows at all.
    if (const std::optional<std::string> left = child_name(answers, 1))
        check(*left == first_line,
              "the line left is read without a verdict (read " + shown(*left) + ")");
    else
        skip("oleacc gives a list row without a verdict no name");

    events.clear();
    before = mark();
    kiv.Uprawl[3].click_by_user();
    const std::string sentence = "\"" + kiv.content().Danni[0].text(22) + "\" е във връзка с \"" +
                                 kiv.content().Danni[1].text(22) + "\"";
    text_reads(program, text, sentence, "the explanation box");
    spoken(program, label, before, kiv::toolkit::spoken_lines(kiv.Prowerka[0].text()),
           "after \"Обясни\"");

    std::printf("What each control of the main window exposes, in review:\n");
    for (const kiv::toolkit::Control* c : kiv.controls())
        if (const HWND h = control(c->name()))
            describe(c->name(), h);

    kiv.Cwqt.click_by_user();
    pump(program);
    if (const auto* dialog = kiv.dialog()) {
        std::printf("What each control of the colour dialog exposes:\n");
        for (const kiv::toolkit::Control* c : dialog->controls())
            if (const auto h = static_cast<HWND>(program.native_control(*dialog, c->name())))
                describe(c->name(), h);
        options_read(program, *dialog, "at the opening");
        kiv.dialog()->Option1[1].click_by_user();
        options_read(program, *dialog, "after the learner chose the second");
    }
    if (hook)
        UnhookWinEvent(hook);
    if (live_hook)
        UnhookWinEvent(live_hook);
    return tally.summary();
}
