// Every key a learner may press, in every control of kiv.exe that can take
// the focus in the main window, the colour dialog and the pictures window:
// the program keeps running, no window closes, and the models change only as
// that key means in that control. The keys are typed with SendInput, as the
// keyboard types them, and go through the program's own message loop
// (Program::run, with its dialog keyboard handling). A twin of the models,
// without any view, is driven to the same state and given the key's meaning
// through the learner's entry points; after the key both must hold exactly
// the same, and every native control must still show its model.
#include "app/win32/program.h"
#include "appearance/cwiat.h"
#include "content/numbers.h"
#include "content/pictures_window.h"
#include "run/kiv.h"
#include "support/picture_content.h"
#include "toolkit/button.h"
#include "toolkit/collation.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/option_button.h"
#include "toolkit/picture_box.h"
#include "toolkit/slider.h"
#include "toolkit/text_box.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/screen_fonts.h"
#include "toolkit/win32/utf.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// <commctrl.h> needs <windows.h> before it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace {

using kiv::toolkit::Control;
using kiv::toolkit::ControlKind;
using kiv::toolkit::win32::narrow;

enum class Stage { Answering, Review, Dialog, Pictures };

// What a key means in a control.
enum class Meaning {
    Nothing, // no model changes
    Press,   // the control is clicked
    Move,    // the selection or value moves as the key says
    Close,   // the window's close box (Alt+F4)
};

struct Key {
    const char* name;
    WORD vk;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

const Key keys[] = {
    {"Esc", VK_ESCAPE},
    {"Enter", VK_RETURN},
    {"Space", VK_SPACE},
    {"Tab", VK_TAB},
    {"Shift+Tab", VK_TAB, true},
    {"Left", VK_LEFT},
    {"Right", VK_RIGHT},
    {"Up", VK_UP},
    {"Down", VK_DOWN},
    {"Home", VK_HOME},
    {"End", VK_END},
    {"PgUp", VK_PRIOR},
    {"PgDn", VK_NEXT},
    {"Delete", VK_DELETE},
    {"Backspace", VK_BACK},
    {"Ctrl+A", 'A', false, true},
    {"Ctrl+C", 'C', false, true},
    {"Ctrl+V", 'V', false, true},
    {"Ctrl+X", 'X', false, true},
    {"Ctrl+Z", 'Z', false, true},
    {"F1", VK_F1},
    {"F2", VK_F2},
    {"F3", VK_F3},
    {"F4", VK_F4},
    {"F5", VK_F5},
    {"F6", VK_F6},
    {"F7", VK_F7},
    {"F8", VK_F8},
    {"F9", VK_F9},
    {"F10", VK_F10},
    {"F11", VK_F11},
    {"F12", VK_F12},
    {"Alt+F4", VK_F4, false, false, true},
};

bool plain(const Key& k) {
    return !k.shift && !k.ctrl && !k.alt;
}

bool is_move_key(WORD vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    default:
        return false;
    }
}

bool is_arrow(WORD vk) {
    return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
}

// Whether the control does something when clicked (buttons, the picture
// area; not the dialog's swatch nor the enlarged view).
bool pressable(const Control& c) {
    if (c.kind() == ControlKind::Button)
        return true;
    if (c.kind() == ControlKind::PictureBox)
        return static_cast<bool>(static_cast<const kiv::toolkit::PictureBox&>(c).on_click);
    return false;
}

// What the key means in a native Windows control: buttons and the picture
// area are pressed by Space and Enter; an option button is chosen by Space,
// and an arrow chooses its neighbour in the group; lists and sliders move
// with the arrows, Home, End and the page keys; Alt+F4 is the close box.
Meaning meaning_of(const Control& c, const Key& key) {
    if (key.alt && key.vk == VK_F4)
        return Meaning::Close;
    if (!plain(key))
        return Meaning::Nothing;
    switch (c.kind()) {
    case ControlKind::Button:
    case ControlKind::PictureBox:
        return pressable(c) && (key.vk == VK_SPACE || key.vk == VK_RETURN) ? Meaning::Press
                                                                           : Meaning::Nothing;
    case ControlKind::OptionButton:
        if (key.vk == VK_SPACE)
            return Meaning::Press;
        return is_arrow(key.vk) ? Meaning::Move : Meaning::Nothing;
    case ControlKind::ListBox:
        // Space selects the row the caret is on, which is the selected one.
        return is_move_key(key.vk) || key.vk == VK_SPACE ? Meaning::Move : Meaning::Nothing;
    case ControlKind::Slider:
        return is_move_key(key.vk) ? Meaning::Move : Meaning::Nothing;
    case ControlKind::TextBox:
    case ControlKind::Label:
        return Meaning::Nothing;
    }
    return Meaning::Nothing;
}

// Everything a window's models hold that a key could change.
std::string state_of(const kiv::toolkit::Window& w) {
    std::ostringstream out;
    out << w.name() << " shown=" << w.shown() << " closed=" << w.closed() << " title=" << w.title()
        << " bg=" << w.background().value_or(0xFFFFFFFF) << '\n';
    for (const Control* c : w.controls()) {
        out << c->name() << " visible=" << c->visible() << " enabled=" << c->enabled()
            << " bg=" << c->background().value_or(0xFFFFFFFF)
            << " fg=" << c->foreground().value_or(0xFFFFFFFF) << " font=" << c->font().name << '/'
            << c->font().size_points;
        switch (c->kind()) {
        case ControlKind::ListBox: {
            const auto& l = static_cast<const kiv::toolkit::ListBox&>(*c);
            out << " selected=" << l.selected() << " entries=";
            for (const auto& e : l.entries())
                out << e << '|';
            break;
        }
        case ControlKind::Button:
            out << " caption=" << static_cast<const kiv::toolkit::Button&>(*c).caption();
            break;
        case ControlKind::TextBox:
            out << " text=" << static_cast<const kiv::toolkit::TextBox&>(*c).text();
            break;
        case ControlKind::Label:
            out << " caption=" << static_cast<const kiv::toolkit::Label&>(*c).caption();
            break;
        case ControlKind::PictureBox:
            out << " picture="
                << static_cast<const void*>(
                       static_cast<const kiv::toolkit::PictureBox&>(*c).picture().get())
                << " at=" << c->geometry().width << 'x' << c->geometry().height;
            break;
        case ControlKind::OptionButton:
            out << " checked=" << static_cast<const kiv::toolkit::OptionButton&>(*c).checked();
            break;
        case ControlKind::Slider:
            out << " value=" << static_cast<const kiv::toolkit::Slider&>(*c).value();
            break;
        }
        out << '\n';
    }
    return out.str();
}

std::string state_of(const kiv::run::Kiv& kiv) {
    std::string s = state_of(static_cast<const kiv::toolkit::Window&>(kiv));
    s += "Correct_Count=" + std::to_string(kiv.Correct_Count) +
         " Current_Item=" + std::to_string(kiv.Current_Item) + '\n';
    if (const auto* dialog = kiv.dialog())
        s += state_of(*dialog) + "Current_Target=" + std::to_string(dialog->Current_Target) +
             " Current_Colour=" + std::to_string(dialog->Current_Colour) + '\n';
    else
        s += "no dialog\n";
    if (const auto* pictures = kiv.pictures_window())
        s += state_of(*pictures);
    else
        s += "no pictures window\n";
    return s;
}

// The first line in which two states differ, as "program | meaning"; empty
// when they are the same.
std::string first_difference(const std::string& real, const std::string& expected) {
    if (real == expected)
        return {};
    std::istringstream a(real);
    std::istringstream b(expected);
    std::string line_a;
    std::string line_b;
    for (;;) {
        line_a.clear();
        line_b.clear();
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_b = static_cast<bool>(std::getline(b, line_b));
        if (!more_a && !more_b)
            return "(same lines, other order)";
        if (line_a != line_b)
            return "program: " + line_a + "\n     meaning: " + line_b;
    }
}

// The learner's steps that bring a main window to a stage, through the
// entry points the views call.
int row_of(const kiv::run::Kiv& kiv, int side, int id) {
    const auto& ids = kiv.dum_N[static_cast<std::size_t>(side)];
    for (int row = 0; row < ids.count(); ++row)
        if (ids.text(row) == kiv::content::decimal(id))
            return row;
    return -1;
}

void pick(kiv::run::Kiv& kiv, int side, int item) {
    kiv.Slowo[static_cast<std::size_t>(side)].select_by_user(row_of(kiv, side, item));
}

void record(kiv::run::Kiv& kiv, int left, int right) {
    pick(kiv, 0, left);
    pick(kiv, 1, right);
    kiv.Uprawl[0].click_by_user();
}

void bring_to(kiv::run::Kiv& kiv, Stage stage) {
    record(kiv, 1, 1);
    record(kiv, 2, 4);
    if (stage == Stage::Review) {
        for (int item = 5; item <= 21; ++item)
            record(kiv, item, item);
        kiv.Uprawl[1].click_by_user(); // no line selected: only "Оцени" follows the counts
        kiv.Uprawl[2].click_by_user();
        kiv.Slowo[2].select_by_user(1);
        return;
    }
    // The item with a picture, and a right phrase, are selected.
    pick(kiv, 0, kiv::test_support::picture_item);
    pick(kiv, 1, 6);
    if (stage == Stage::Dialog)
        kiv.Cwqt.click_by_user();
    if (stage == Stage::Pictures)
        kiv.Grafika[0].click_by_user();
}

const char* stage_name(Stage s) {
    switch (s) {
    case Stage::Answering:
        return "answering";
    case Stage::Review:
        return "review";
    case Stage::Dialog:
        return "dialog";
    case Stage::Pictures:
        return "pictures";
    }
    return "?";
}

kiv::toolkit::Window* window_of(kiv::run::Kiv& kiv, Stage stage) {
    switch (stage) {
    case Stage::Dialog:
        return kiv.dialog();
    case Stage::Pictures:
        return kiv.pictures_window();
    default:
        return &kiv;
    }
}

// --- The program's message loop, run until it has nothing left to do -----

// The exit code with which the test, not the program, ends a run of the
// message loop.
constexpr int loop_stopped = 0x4B1;
// Ticks of the idle watch: the loop is idle when its queue held nothing but
// the watch's own timer for two ticks in a row.
constexpr UINT tick_ms = 15;
constexpr int idle_ticks_needed = 2;
constexpr int most_ticks = 400;

struct LoopWatch {
    int idle = 0;
    int ticks = 0;
    bool menu_entered = false;
};
LoopWatch watch;

void CALLBACK watch_tick(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    ++watch.ticks;
    // A key that opens the menu bar starts the menu's own modal loop; the
    // learner would leave it with Esc, the test leaves it at once.
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (GetGUIThreadInfo(GetCurrentThreadId(), &info) &&
        (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0) {
        watch.menu_entered = true;
        watch.idle = 0;
        EndMenu();
        return;
    }
    const DWORD waiting = HIWORD(GetQueueStatus(QS_ALLINPUT)) & ~static_cast<DWORD>(QS_TIMER);
    watch.idle = waiting == 0 ? watch.idle + 1 : 0;
    if (watch.idle >= idle_ticks_needed || watch.ticks >= most_ticks) {
        KillTimer(nullptr, id);
        PostQuitMessage(loop_stopped);
    }
}

// Runs the program's own message loop until it is idle; true when the
// program ended it itself ("Exit", the close box).
bool run_until_idle(kiv::app::Program& program) {
    watch = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, tick_ms, &watch_tick);
    const int code = program.run();
    KillTimer(nullptr, timer);
    return code != loop_stopped;
}

void add_key(std::vector<INPUT>& inputs, WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_DELETE:
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    default:
        break;
    }
    inputs.push_back(in);
}

// The key pressed and released on the keyboard, modifiers around it.
bool type_key(const Key& key) {
    std::vector<INPUT> inputs;
    const WORD modifiers[] = {static_cast<WORD>(key.shift ? VK_SHIFT : 0),
                              static_cast<WORD>(key.ctrl ? VK_CONTROL : 0),
                              static_cast<WORD>(key.alt ? VK_MENU : 0)};
    for (const WORD m : modifiers)
        if (m)
            add_key(inputs, m, false);
    add_key(inputs, key.vk, false);
    add_key(inputs, key.vk, true);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        if (*it)
            add_key(inputs, *it, true);
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
           inputs.size();
}

// --- What the native controls show ------------------------------------------

std::string window_text(HWND window) {
    const auto length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return narrow(text);
}

// Where a native control no longer shows its model: empty when it does.
std::string native_differs(const Control& c, HWND h) {
    if (!IsWindow(h))
        return c.name() + ": its native control is gone";
    // The control's own flag: a hidden window hides its shown controls too.
    if (((GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0) != c.visible() ||
        (IsWindowEnabled(h) != FALSE) != c.enabled())
        return c.name() + ": shown or enabled otherwise than its model";
    switch (c.kind()) {
    case ControlKind::ListBox: {
        const auto& l = static_cast<const kiv::toolkit::ListBox&>(c);
        const auto count = static_cast<int>(SendMessageW(h, LB_GETCOUNT, 0, 0));
        const auto row = static_cast<int>(SendMessageW(h, LB_GETCURSEL, 0, 0));
        if (count != l.count() || row != l.selected())
            return c.name() + ": shows " + std::to_string(count) + " rows, row " +
                   std::to_string(row) + " selected; model " + std::to_string(l.count()) + ", " +
                   std::to_string(l.selected());
        return {};
    }
    case ControlKind::TextBox: {
        const std::string shown = window_text(h);
        const std::string& text = static_cast<const kiv::toolkit::TextBox&>(c).text();
        // An edit box shows line ends as CR LF.
        std::string expected;
        for (const char ch : text) {
            if (ch == '\n' && (expected.empty() || expected.back() != '\r'))
                expected += '\r';
            expected += ch;
        }
        if (shown != text && shown != expected)
            return c.name() + ": shows \"" + shown + "\"";
        return {};
    }
    case ControlKind::Slider: {
        const auto pos = static_cast<int>(SendMessageW(h, TBM_GETPOS, 0, 0));
        if (pos != static_cast<const kiv::toolkit::Slider&>(c).value())
            return c.name() + ": the slider stands at " + std::to_string(pos);
        return {};
    }
    case ControlKind::OptionButton: {
        const bool checked = SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (checked != static_cast<const kiv::toolkit::OptionButton&>(c).checked())
            return c.name() + ": checked otherwise than its model";
        return {};
    }
    case ControlKind::Label:
        if (window_text(h) != static_cast<const kiv::toolkit::Label&>(c).caption())
            return c.name() + ": shows \"" + window_text(h) + "\"";
        return {};
    case ControlKind::Button:
    case ControlKind::PictureBox:
        return {};
    }
    return {};
}

std::string natives_differ(const kiv::app::Program& program, const kiv::toolkit::Window& window) {
    const auto* view = program.desktop().view(window);
    if (!view || !view->native_handle())
        return window.shown() ? window.name() + ": shown without a native window" : std::string();
    const auto hwnd = static_cast<HWND>(view->native_handle());
    if ((IsWindowVisible(hwnd) != FALSE) != window.shown())
        return window.name() + ": on screen otherwise than its model";
    for (const Control* c : window.controls())
        if (const auto h = static_cast<HWND>(view->native_control(c->name())))
            if (std::string d = native_differs(*c, h); !d.empty())
                return d;
    return {};
}

std::string natives_differ(const kiv::app::Program& program) {
    const kiv::run::Kiv& kiv = program.kiv();
    std::string d = natives_differ(program, kiv);
    if (d.empty() && kiv.dialog())
        d = natives_differ(program, *kiv.dialog());
    if (d.empty() && kiv.pictures_window())
        d = natives_differ(program, *kiv.pictures_window());
    return d;
}

// Whether the keyboard still has a home: a shown, enabled control of one of
// the program's shown windows has the focus.
bool focus_kept(const kiv::app::Program& program) {
    const HWND focus = GetFocus();
    if (!focus || !IsWindowVisible(focus) || !IsWindowEnabled(focus))
        return false;
    const HWND root = GetAncestor(focus, GA_ROOT);
    const kiv::run::Kiv& kiv = program.kiv();
    for (const kiv::toolkit::Window* w :
         {static_cast<const kiv::toolkit::Window*>(&kiv),
          static_cast<const kiv::toolkit::Window*>(kiv.dialog()),
          static_cast<const kiv::toolkit::Window*>(kiv.pictures_window())}) {
        const auto* view = w ? program.desktop().view(*w) : nullptr;
        if (view && view->native_handle() == root)
            return focus != root;
    }
    return false;
}

// --- The table ---------------------------------------------------------------

struct Place {
    Stage stage;
    // Every control of the window the learner can reach with the keyboard, in
    // the window's order.
    std::vector<std::string> controls;
};

const Place places[] = {
    {Stage::Answering,
     {"Slowo(0)", "Slowo(1)", "Slowo(2)", "Uprawl(0)", "Uprawl(1)", "Prowerka(0)", "Uprawl(3)",
      "Grafika(0)"}},
    // The phrase lists keep what is left unrecorded, and stay usable.
    {Stage::Review,
     {"Slowo(0)", "Slowo(1)", "Slowo(2)", "Prowerka(1)", "Prowerka(0)", "Uprawl(3)", "Grafika(0)"}},
    {Stage::Dialog,
     {"picColor", "Slider1(0)", "Slider1(1)", "Slider1(2)", "List_font(1)", "Text_Cv(0)",
      "Option1(0)", "Option1(1)", "Option1(2)"}},
    {Stage::Pictures, {"Graphika(0)"}},
};

// The real program brought to a stage, and its twin.
struct Scene {
    Stage stage = Stage::Answering;
    kiv::content::TestContent content;
    std::unique_ptr<kiv::run::Kiv> twin;
    bool twin_ended = false;
    // Goes first: its views let go of the models while the content lives.
    std::unique_ptr<kiv::app::Program> program;
};

class Table {
public:
    explicit Table(std::shared_ptr<const kiv::toolkit::ScreenFonts> fonts)
        : m_fonts(std::move(fonts)) {}

    void check(bool ok, const std::string& what, const std::string& why = {}) {
        ++(ok ? m_passed : m_failed);
        if (ok)
            std::printf("ok   %s\n", what.c_str());
        else
            std::printf("FAIL %s%s%s\n", what.c_str(), why.empty() ? "" : "\n     ", why.c_str());
        std::fflush(stdout);
    }
    int summary() const {
        std::printf("%d passed, %d failed\n", m_passed, m_failed);
        return m_failed == 0 ? 0 : 1;
    }

    // The controls a learner reaches with Tab (or, for an option button,
    // the arrows) are exactly the table's.
    void focusable_controls(const Place& place);
    void key_in_control(const Place& place, const std::string& control, const Key& key);

private:
    std::unique_ptr<Scene> make_scene(Stage stage);

    std::shared_ptr<const kiv::toolkit::ScreenFonts> m_fonts;
    std::unique_ptr<Scene> m_scene;
    bool m_scene_reusable = false;
    int m_passed = 0;
    int m_failed = 0;
};

void Table::focusable_controls(const Place& place) {
    const kiv::content::TestContent content = kiv::test_support::picture_content();
    kiv::app::Program program(content);
    bring_to(program.kiv(), place.stage);
    run_until_idle(program);
    kiv::toolkit::Window* window = window_of(program.kiv(), place.stage);
    std::vector<std::string> reachable;
    if (window)
        for (const Control* c : window->controls()) {
            const auto h = static_cast<HWND>(program.native_control(*window, c->name()));
            // Tab stops, and the option buttons the arrows choose within
            // their group.
            if (h && IsWindowVisible(h) && IsWindowEnabled(h) &&
                ((GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) != 0 ||
                 c->kind() == ControlKind::OptionButton))
                reachable.push_back(c->name());
        }
    std::string shown;
    for (const auto& name : reachable)
        shown += name + ' ';
    check(reachable == place.controls,
          std::string(stage_name(place.stage)) +
              ": the keyboard reaches exactly the table's controls",
          "reached: " + shown);
}

std::unique_ptr<Scene> Table::make_scene(Stage stage) {
    auto scene = std::make_unique<Scene>();
    scene->stage = stage;
    scene->content = kiv::test_support::picture_content();
    scene->twin = std::make_unique<kiv::run::Kiv>(scene->content);
    scene->twin->set_screen_fonts(m_fonts);
    scene->twin->show();
    scene->twin->on_end_program = [s = scene.get()] { s->twin_ended = true; };
    scene->program = std::make_unique<kiv::app::Program>(scene->content);
    bring_to(scene->program->kiv(), stage);
    bring_to(*scene->twin, stage);
    // The sample reports the sizes this screen shows, in both.
    if (auto* dialog = scene->twin->dialog()) {
        const auto sample = static_cast<HWND>(
            scene->program->native_control(*scene->program->kiv().dialog(), "Text_Cv(0)"));
        const int dpi = sample ? static_cast<int>(GetDpiForWindow(sample)) : 96;
        dialog->Text_Cv[0].set_font_size_rule([dpi](double points) {
            using namespace kiv::toolkit::win32;
            return device_to_points(points_to_device(points, dpi), dpi);
        });
    }
    return scene;
}

void Table::key_in_control(const Place& place, const std::string& control, const Key& key) {
    const std::string row = std::string(stage_name(place.stage)) + " " + control + " " + key.name;
    // A row starts from the stage as the learner's steps left it. Making it
    // again costs a second under Wine; after a key that means nothing and
    // changed nothing, the same windows are that stage still.
    if (!m_scene || !m_scene_reusable || m_scene->stage != place.stage)
        m_scene = make_scene(place.stage);
    m_scene_reusable = false;
    kiv::app::Program* program = m_scene->program.get();
    kiv::run::Kiv& kiv = program->kiv();
    kiv::run::Kiv& twin = *m_scene->twin;
    const bool& twin_ended = m_scene->twin_ended;
    kiv::toolkit::Window* window = window_of(kiv, place.stage);
    kiv::toolkit::Window* twin_window = window_of(twin, place.stage);
    if (!window || !twin_window) {
        check(false, row, "the stage's window did not open");
        return;
    }
    Control* model = window->find(control);
    Control* twin_model = twin_window->find(control);
    const HWND root = static_cast<HWND>(program->desktop().view(*window)->native_handle());
    const auto target = static_cast<HWND>(program->native_control(*window, control));
    if (!model || !twin_model || !target) {
        check(false, row, "no such control");
        return;
    }
    // A learner reaches an option button by choosing it with the arrows.
    if (model->kind() == ControlKind::OptionButton) {
        static_cast<kiv::toolkit::OptionButton*>(model)->click_by_user();
        static_cast<kiv::toolkit::OptionButton*>(twin_model)->click_by_user();
    }

    SetForegroundWindow(root);
    SetFocus(target);
    if (run_until_idle(*program)) {
        check(false, row, "the program ended before the key");
        return;
    }
    if (GetFocus() != target)
        SetFocus(target);
    if (GetForegroundWindow() != root || GetFocus() != target) {
        check(false, row, "the control does not take the focus");
        return;
    }
    const std::string before = state_of(kiv);
    if (const std::string d = first_difference(before, state_of(twin)); !d.empty()) {
        check(false, row, "the twin differs before the key: " + d);
        return;
    }

    if (!type_key(key)) {
        check(false, row, "SendInput refused the key");
        return;
    }
    const bool ended = run_until_idle(*program);
    if (watch.ticks >= most_ticks) {
        check(false, row, "the message loop never went idle");
        return;
    }

    // The twin takes the key's meaning; the real models must be the same.
    const Meaning meaning = meaning_of(*model, key);
    std::string wrong;
    if (meaning == Meaning::Press) {
        if (twin_model->kind() == ControlKind::Button)
            static_cast<kiv::toolkit::Button*>(twin_model)->click_by_user();
        else if (twin_model->kind() == ControlKind::PictureBox)
            static_cast<kiv::toolkit::PictureBox*>(twin_model)->click_by_user();
        else if (twin_model->kind() == ControlKind::OptionButton)
            static_cast<kiv::toolkit::OptionButton*>(twin_model)->click_by_user();
    } else if (meaning == Meaning::Close) {
        twin_window->close_by_user();
    } else if (meaning == Meaning::Move && !ended) {
        switch (model->kind()) {
        case ControlKind::ListBox: {
            const auto& real = static_cast<const kiv::toolkit::ListBox&>(*model);
            auto& other = static_cast<kiv::toolkit::ListBox&>(*twin_model);
            const int from = other.selected();
            const int to = real.selected();
            const int last = real.count() - 1;
            // The direction the key means from a selected row; the list ends
            // stop it. With none selected the caret's row counts.
            if (from < 0) {
                if (to >= 0)
                    other.select_by_user(to);
                break;
            }
            bool right = to >= 0 && to <= last;
            if (key.vk == VK_DOWN || key.vk == VK_RIGHT)
                right = right && to == std::min(from + 1, last);
            if (key.vk == VK_UP || key.vk == VK_LEFT)
                right = right && to == std::max(from - 1, 0);
            if (key.vk == VK_HOME)
                right = right && to == 0;
            if (key.vk == VK_END)
                right = right && to == last;
            if (key.vk == VK_NEXT)
                right = right && (to > from || from == last);
            if (key.vk == VK_PRIOR)
                right = right && (to < from || from == 0);
            if (key.vk == VK_SPACE)
                right = right && to == from;
            if (!right)
                wrong = "the selection went from row " + std::to_string(from) + " to " +
                        std::to_string(to);
            if (to != from && to >= 0)
                other.select_by_user(to);
            break;
        }
        case ControlKind::Slider: {
            const auto& real = static_cast<const kiv::toolkit::Slider&>(*model);
            auto& other = static_cast<kiv::toolkit::Slider&>(*twin_model);
            const int from = other.value();
            // A native slider: Right and Down step up, Left and Up down, the
            // page keys by a page of 16.
            int expected = from;
            if (key.vk == VK_RIGHT || key.vk == VK_DOWN)
                expected = from + 1;
            if (key.vk == VK_LEFT || key.vk == VK_UP)
                expected = from - 1;
            if (key.vk == VK_NEXT)
                expected = from + 16;
            if (key.vk == VK_PRIOR)
                expected = from - 16;
            if (key.vk == VK_HOME)
                expected = real.minimum();
            if (key.vk == VK_END)
                expected = real.maximum();
            expected = std::clamp(expected, real.minimum(), real.maximum());
            if (real.value() != expected)
                wrong = "the slider went from " + std::to_string(from) + " to " +
                        std::to_string(real.value()) + ", not " + std::to_string(expected);
            if (expected != from)
                other.move_by_user(expected);
            break;
        }
        case ControlKind::OptionButton: {
            // An arrow chooses the neighbour it lands on, as a click would.
            const auto* dialog = kiv.dialog();
            auto* twin_dialog = twin.dialog();
            for (std::size_t i = 0; dialog && twin_dialog && i < dialog->Option1.size(); ++i)
                if (dialog->Option1[i].checked() && !twin_dialog->Option1[i].checked())
                    twin_dialog->Option1[i].click_by_user();
            break;
        }
        default:
            break;
        }
    }

    const bool ends_program = meaning == Meaning::Close && window == &kiv;
    std::string why;
    if (ended != ends_program)
        why = ended ? "the key ended the program" : "the key did not end the program";
    else if (twin_ended != ends_program)
        why = "the twin's ending differs";
    else if (!wrong.empty())
        why = wrong;
    else if (watch.menu_entered && key.vk != VK_F10)
        why = "the key opened a menu";
    else if (const std::string d = first_difference(state_of(kiv), state_of(twin)); !d.empty())
        why = "the models changed otherwise than the key means: " + d;
    else if (!ended) {
        if (const std::string n = natives_differ(*program); !n.empty())
            why = "a native control no longer shows its model: " + n;
        else if (!focus_kept(*program))
            why = "the keyboard focus was lost";
    }
    if (!why.empty() && std::getenv("KIV_KEYS_VERBOSE"))
        why += "\n     before the key:\n" + before;
    check(why.empty(), watch.menu_entered ? row + " (the menu took the keyboard)" : row, why);
    m_scene_reusable =
        why.empty() && !ended && meaning == Meaning::Nothing && before == state_of(kiv);
}

} // namespace

int main() {
    kiv::toolkit::set_collation_locale("bg-BG");
    Table table(kiv::toolkit::win32::system_screen_fonts());
    const char* only = std::getenv("KIV_KEYS_ONLY");
    for (const Place& place : places) {
        if (only && std::string(only).find(stage_name(place.stage)) == std::string::npos)
            continue;
        table.focusable_controls(place);
        for (const std::string& control : place.controls)
            for (const Key& key : keys)
                table.key_in_control(place, control, key);
    }
    return table.summary();
}
