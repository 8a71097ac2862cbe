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
#include "e2e_support.h"
#include "frontends/win32/dpi.h"
#include "frontends/win32/screen_fonts.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "run/pictures_window.h"
#include "support/key_table.h"
#include "support/picture_content.h"
#include "support/tally.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/option_button.h"
#include "toolkit/picture_box.h"
#include "toolkit/slider.h"
#include "toolkit/text_box.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// <commctrl.h> needs <windows.h> before it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

namespace {

using kiv::e2e::window_text;
using kiv::toolkit::Control;
using kiv::toolkit::ControlKind;

using kiv::test_support::bring_to;
using kiv::test_support::first_difference;
using kiv::test_support::KeyId;
using kiv::test_support::Meaning;
using kiv::test_support::Place;
using kiv::test_support::Stage;
using kiv::test_support::stage_name;
using kiv::test_support::state_of;
using kiv::test_support::window_of;

// A key as the keyboard types it: the virtual key and the modifiers held.
struct VirtualKey {
    WORD vk;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

VirtualKey virtual_key(KeyId id) {
    switch (id) {
    case KeyId::Esc:
        return {VK_ESCAPE};
    case KeyId::Enter:
        return {VK_RETURN};
    case KeyId::Space:
        return {VK_SPACE};
    case KeyId::Tab:
        return {VK_TAB};
    case KeyId::ShiftTab:
        return {VK_TAB, true};
    case KeyId::Left:
        return {VK_LEFT};
    case KeyId::Right:
        return {VK_RIGHT};
    case KeyId::Up:
        return {VK_UP};
    case KeyId::Down:
        return {VK_DOWN};
    case KeyId::Home:
        return {VK_HOME};
    case KeyId::End:
        return {VK_END};
    case KeyId::PageUp:
        return {VK_PRIOR};
    case KeyId::PageDown:
        return {VK_NEXT};
    case KeyId::Delete:
        return {VK_DELETE};
    case KeyId::Backspace:
        return {VK_BACK};
    case KeyId::CtrlA:
        return {'A', false, true};
    case KeyId::CtrlC:
        return {'C', false, true};
    case KeyId::CtrlV:
        return {'V', false, true};
    case KeyId::CtrlX:
        return {'X', false, true};
    case KeyId::CtrlZ:
        return {'Z', false, true};
    case KeyId::F1:
        return {VK_F1};
    case KeyId::F2:
        return {VK_F2};
    case KeyId::F3:
        return {VK_F3};
    case KeyId::F4:
        return {VK_F4};
    case KeyId::F5:
        return {VK_F5};
    case KeyId::F6:
        return {VK_F6};
    case KeyId::F7:
        return {VK_F7};
    case KeyId::F8:
        return {VK_F8};
    case KeyId::F9:
        return {VK_F9};
    case KeyId::F10:
        return {VK_F10};
    case KeyId::F11:
        return {VK_F11};
    case KeyId::F12:
        return {VK_F12};
    case KeyId::AltF4:
        return {VK_F4, false, false, true};
    }
    return {0};
}

// Where the common controls go on the keys toolkits do not agree on: a
// trackbar steps up on Right and Down and by its page on PgDn, down on
// Left, Up and PgUp; a list box steps on Left and Right as on Up and Down.
kiv::test_support::MoveRules win32_move_rules() {
    kiv::test_support::MoveRules rules;
    rules.list_moves_sideways = true;
    rules.slider_left = -1;
    rules.slider_right = 1;
    rules.slider_up = -1;
    rules.slider_down = 1;
    rules.slider_page_up = -kiv::toolkit::Slider::kPageStep;
    rules.slider_page_down = kiv::toolkit::Slider::kPageStep;
    return rules;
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
bool type_key(const VirtualKey& key) {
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
        m_tally.check(ok, what, why);
    }
    [[nodiscard]] int summary() const { return m_tally.summary(); }

    // The controls a learner reaches with Tab (or, for an option button,
    // the arrows) are exactly the table's.
    void focusable_controls(const Place& place);
    void key_in_control(const Place& place, const std::string& control,
                        const kiv::test_support::Key& key);

private:
    std::unique_ptr<Scene> make_scene(Stage stage);

    std::shared_ptr<const kiv::toolkit::ScreenFonts> m_fonts;
    std::unique_ptr<Scene> m_scene;
    bool m_scene_reusable = false;
    kiv::test_support::Tally m_tally;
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

void Table::key_in_control(const Place& place, const std::string& control,
                           const kiv::test_support::Key& key) {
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

    if (!type_key(virtual_key(key.id))) {
        check(false, row, "SendInput refused the key");
        return;
    }
    const bool ended = run_until_idle(*program);
    if (watch.ticks >= most_ticks) {
        check(false, row, "the message loop never went idle");
        return;
    }

    // The twin takes the key's meaning; the real models must be the same.
    // Once the program has ended, its controls no longer show where a move
    // went.
    const Meaning meaning = kiv::test_support::meaning_of(*model, key.id);
    const std::string wrong = kiv::test_support::take_meaning(
        kiv, twin, *model, *twin_model, *twin_window, key.id,
        ended && meaning == Meaning::Move ? Meaning::Nothing : meaning, win32_move_rules());

    const bool ends_program = meaning == Meaning::Close && window == &kiv;
    std::string why;
    if (ended != ends_program)
        why = ended ? "the key ended the program" : "the key did not end the program";
    else if (twin_ended != ends_program)
        why = "the twin's ending differs";
    else if (!wrong.empty())
        why = wrong;
    else if (watch.menu_entered && key.id != KeyId::F10)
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
    kiv::platform::set_collation_locale("bg-BG");
    Table table(kiv::toolkit::win32::system_screen_fonts());
    const char* only = std::getenv("KIV_KEYS_ONLY");
    for (const Place& place : kiv::test_support::places()) {
        if (only && std::string(only).find(stage_name(place.stage)) == std::string::npos)
            continue;
        table.focusable_controls(place);
        for (const std::string& control : place.controls)
            for (const auto& key : kiv::test_support::all_keys())
                table.key_in_control(place, control, key);
    }
    return table.summary();
}
