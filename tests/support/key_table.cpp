/*
 * Drives a twin program beside the real one and checks the real program against what each key
 * should mean. meaning_of sorts a key on a control into close, press, move or nothing.
 * take_meaning repeats that act on the twin; for moves it compares the real list, slider or option
 * buttons with what MoveRules allow, returning a message when they break the rules and an empty
 * string when they hold. bring_to replays the same clicks to put a program at a Stage, and
 * window_of and places name the window and controls tried there. state_of writes programs out as
 * text, which first_difference compares line by line.
 */
#include "support/key_table.h"

#include "appearance/cwiat.h"
#include "run/pictures_window.h"
#include "support/phrase_rows.h"
#include "support/picture_content.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/option_button.h"
#include "toolkit/picture_box.h"
#include "toolkit/slider.h"
#include "toolkit/text_box.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace kiv::test_support {

namespace {

using toolkit::Control;
using toolkit::ControlKind;

// The keys tried, each with the name it prints under; all_keys hands this out as a span.
constexpr std::array key_list{
    Key{KeyId::Esc, "Esc"},
    Key{KeyId::Enter, "Enter"},
    Key{KeyId::Space, "Space"},
    Key{KeyId::Tab, "Tab"},
    Key{KeyId::ShiftTab, "Shift+Tab"},
    Key{KeyId::Left, "Left"},
    Key{KeyId::Right, "Right"},
    Key{KeyId::Up, "Up"},
    Key{KeyId::Down, "Down"},
    Key{KeyId::Home, "Home"},
    Key{KeyId::End, "End"},
    Key{KeyId::PageUp, "PgUp"},
    Key{KeyId::PageDown, "PgDn"},
    Key{KeyId::Delete, "Delete"},
    Key{KeyId::Backspace, "Backspace"},
    Key{KeyId::CtrlA, "Ctrl+A"},
    Key{KeyId::CtrlC, "Ctrl+C"},
    Key{KeyId::CtrlV, "Ctrl+V"},
    Key{KeyId::CtrlX, "Ctrl+X"},
    Key{KeyId::CtrlZ, "Ctrl+Z"},
    Key{KeyId::F1, "F1"},
    Key{KeyId::F2, "F2"},
    Key{KeyId::F3, "F3"},
    Key{KeyId::F4, "F4"},
    Key{KeyId::F5, "F5"},
    Key{KeyId::F6, "F6"},
    Key{KeyId::F7, "F7"},
    Key{KeyId::F8, "F8"},
    Key{KeyId::F9, "F9"},
    Key{KeyId::F10, "F10"},
    Key{KeyId::F11, "F11"},
    Key{KeyId::F12, "F12"},
    Key{KeyId::AltF4, "Alt+F4"},
};

bool is_arrow(KeyId k) {
    return k == KeyId::Left || k == KeyId::Right || k == KeyId::Up || k == KeyId::Down;
}

bool is_move_key(KeyId k) {
    return is_arrow(k) || k == KeyId::Home || k == KeyId::End || k == KeyId::PageUp ||
           k == KeyId::PageDown;
}

// The selected row of a list after the key, from the row it stood on.
std::string follow_list(const toolkit::ListBox& real, toolkit::ListBox& twin, KeyId key,
                        const MoveRules& rules) {
    // from is read from the twin, which has not yet been moved and so still stands where the real
    // list stood before the key; to is the real list after it.
    const int from = twin.selected();
    const int to = real.selected();
    const int last = real.count() - 1;
    // -1 means no row is selected, so a row below it or past the last row is reported at once, and
    // the twin is left untouched.
    if (to < -1 || to > last)
        return "the selection went to row " + std::to_string(to) + " of " +
               std::to_string(real.count());
    // With none selected the caret's row counts, which the models do not
    // hold: the list selects where the caret was.
    if (from < 0) {
        if (to >= 0)
            twin.select_by_user(to);
        return {};
    }
    // With list_moves_sideways set, Right and Left step like Down and Up; otherwise they fall to
    // the last branch and must leave the row as it was.
    const bool down = key == KeyId::Down || (key == KeyId::Right && rules.list_moves_sideways);
    const bool up = key == KeyId::Up || (key == KeyId::Left && rules.list_moves_sideways);
    // The direction the key means from the selected row; the list ends stop it.
    bool right = to >= 0;
    // For example, in a list of 5 rows (last 4), Down from row 3 must land on 4, and Down from row
    // 4 stays on 4 because min stops at the end; Up from row 0 stays on 0. PageDown only has to
    // move down, or stay put on the last row.
    if (down)
        right = right && to == std::min(from + 1, last);
    else if (up)
        right = right && to == std::max(from - 1, 0);
    else if (key == KeyId::Home)
        right = right && to == 0;
    else if (key == KeyId::End)
        right = right && to == last;
    else if (key == KeyId::PageDown)
        right = right && (to > from || from == last);
    else if (key == KeyId::PageUp)
        right = right && (to < from || from == 0);
    else // Space, and Left and Right where they do not step
        right = right && to == from;
    // The twin follows the real list even after a wrong move, so the next key is judged from where
    // the real list stands; a move to -1 is not copied.
    if (to != from && to >= 0)
        twin.select_by_user(to);
    if (!right)
        return "the selection went from row " + std::to_string(from) + " to " + std::to_string(to);
    return {};
}

// The slider's value after the key; the twin goes where the key goes.
std::string follow_slider(const toolkit::Slider& real, toolkit::Slider& twin, KeyId key,
                          const MoveRules& rules) {
    // As in follow_list, the twin still holds the value from before the key.
    const int from = twin.value();
    int expected = from;
    switch (key) {
    case KeyId::Left:
        expected = from + rules.slider_left;
        break;
    case KeyId::Right:
        expected = from + rules.slider_right;
        break;
    case KeyId::Up:
        expected = from + rules.slider_up;
        break;
    case KeyId::Down:
        expected = from + rules.slider_down;
        break;
    case KeyId::PageUp:
        expected = from + rules.slider_page_up;
        break;
    case KeyId::PageDown:
        expected = from + rules.slider_page_down;
        break;
    case KeyId::Home:
        expected = real.minimum();
        break;
    case KeyId::End:
        expected = real.maximum();
        break;
    default:
        break;
    }
    // Steps may be negative, and any result is clamped to the real slider's range, so at the
    // minimum a step down leaves expected equal to from and the twin does not move.
    expected = std::clamp(expected, real.minimum(), real.maximum());
    // Unlike the list, the twin goes to the expected value, not to the real one.
    if (expected != from)
        twin.move_by_user(expected);
    if (real.value() != expected)
        return "the slider went from " + std::to_string(from) + " to " +
               std::to_string(real.value()) + ", not " + std::to_string(expected);
    return {};
}

} // namespace

std::span<const Key> all_keys() {
    return key_list;
}

// A button can always be pressed; a picture box only while it has a click handler, since a press
// would otherwise run nothing.
bool pressable(const Control& c) {
    if (c.kind() == ControlKind::Button)
        return true;
    if (c.kind() == ControlKind::PictureBox)
        return static_cast<bool>(static_cast<const toolkit::PictureBox&>(c).on_click);
    return false;
}

Meaning meaning_of(const Control& c, KeyId key) {
    // Alt+F4 is taken as Close before the control's kind is looked at, whatever control has the
    // focus.
    if (key == KeyId::AltF4)
        return Meaning::Close;
    switch (c.kind()) {
    case ControlKind::Button:
    case ControlKind::PictureBox:
        return pressable(c) && (key == KeyId::Space || key == KeyId::Enter) ? Meaning::Press
                                                                            : Meaning::Nothing;
    case ControlKind::OptionButton:
        // Space presses an option button; arrows only move, and take_meaning works out which
        // option the move chose.
        if (key == KeyId::Space)
            return Meaning::Press;
        return is_arrow(key) ? Meaning::Move : Meaning::Nothing;
    case ControlKind::ListBox:
        // Space selects the row the caret is on, which is the selected one.
        return is_move_key(key) || key == KeyId::Space ? Meaning::Move : Meaning::Nothing;
    case ControlKind::Slider:
        return is_move_key(key) ? Meaning::Move : Meaning::Nothing;
    case ControlKind::TextBox:
    case ControlKind::Label:
        return Meaning::Nothing;
    }
    return Meaning::Nothing;
}

std::string take_meaning(const run::Kiv& kiv, run::Kiv& twin, const Control& real,
                         Control& twin_control, toolkit::Window& twin_window, KeyId key,
                         Meaning meaning, const MoveRules& rules) {
    switch (meaning) {
    case Meaning::Nothing:
        return {};
    case Meaning::Close:
        // Close and Press only repeat the act on the twin and return no message; nothing about the
        // real control is checked here.
        twin_window.close_by_user();
        return {};
    case Meaning::Press:
        if (twin_control.kind() == ControlKind::Button)
            static_cast<toolkit::Button&>(twin_control).click_by_user();
        else if (twin_control.kind() == ControlKind::PictureBox)
            static_cast<toolkit::PictureBox&>(twin_control).click_by_user();
        else if (twin_control.kind() == ControlKind::OptionButton)
            static_cast<toolkit::OptionButton&>(twin_control).click_by_user();
        return {};
    case Meaning::Move:
        break;
    }
    // Only moves compare the real control with the twin's, so a twin control of another kind is
    // reported here rather than cast.
    if (real.kind() != twin_control.kind())
        return "the twin's " + twin_control.name() + " is another kind of control";
    switch (real.kind()) {
    case ControlKind::ListBox:
        return follow_list(static_cast<const toolkit::ListBox&>(real),
                           static_cast<toolkit::ListBox&>(twin_control), key, rules);
    case ControlKind::Slider:
        return follow_slider(static_cast<const toolkit::Slider&>(real),
                             static_cast<toolkit::Slider&>(twin_control), key, rules);
    case ControlKind::OptionButton: {
        // An arrow chooses the neighbour it lands on, as a click would.
        const auto* dialog = kiv.dialog();
        auto* twin_dialog = twin.dialog();
        // Each option that is checked in the real dialog but not in the twin's is clicked in the
        // twin. The loop runs only while both programs have a dialog, and its count comes from the
        // real dialog's Option1.
        for (std::size_t i = 0; dialog && twin_dialog && i < dialog->Option1.size(); ++i)
            if (dialog->Option1[i].checked() && !twin_dialog->Option1[i].checked())
                twin_dialog->Option1[i].click_by_user();
        return {};
    }
    default:
        return {};
    }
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

namespace {

// row_of turns the item into a row on this program before the selection is made, so callers name
// items, not rows.
void pick(run::Kiv& kiv, int side, int item) {
    kiv.Slowo[static_cast<std::size_t>(side)].select_by_user(testing::row_of(kiv, side, item));
}

void record(run::Kiv& kiv, int left, int right) {
    pick(kiv, 0, left);
    pick(kiv, 1, right);
    kiv.Uprawl[0].click_by_user();
}

} // namespace

void bring_to(run::Kiv& kiv, Stage stage) {
    // Every stage starts from the same two records: item 1 with its own partner, and item 2 with
    // item 4's.
    record(kiv, 1, 1);
    record(kiv, 2, 4);
    if (stage == Stage::Review) {
        // For the review, items 5 to 21 are also recorded with their own partners, giving 19 lines
        // in all; items 3 and 4 stay unrecorded.
        for (int item = 5; item <= 21; ++item)
            record(kiv, item, item);
        kiv.Uprawl[1].click_by_user(); // no line selected: only "Оцени" follows the counts
        kiv.Uprawl[2].click_by_user();
        kiv.Slowo[2].select_by_user(1);
        return;
    }
    // The item with a picture, and a right phrase, are selected.
    pick(kiv, 0, picture_item);
    // The picture item and right item 6 are selected but not recorded; the Answering stage stops
    // here with both selections standing.
    pick(kiv, 1, 6);
    if (stage == Stage::Dialog)
        kiv.Cwqt.click_by_user();
    if (stage == Stage::Pictures)
        kiv.Grafika[0].click_by_user();
}

// The window whose controls the keys go to at a stage; the dialog and pictures windows come back
// null when they are not open.
toolkit::Window* window_of(run::Kiv& kiv, Stage stage) {
    switch (stage) {
    case Stage::Dialog:
        return kiv.dialog();
    case Stage::Pictures:
        return kiv.pictures_window();
    case Stage::Answering:
    case Stage::Review:
        return &kiv;
    }
    return nullptr;
}

std::span<const Place> places() {
    // Built once, on the first call, so the returned span stays valid for the rest of the program.
    static const std::array<Place, 4> list{
        Place{Stage::Answering,
              {"Slowo(0)", "Slowo(1)", "Slowo(2)", "Uprawl(0)", "Uprawl(1)", "Prowerka(0)",
               "Uprawl(3)", "Grafika(0)"}},
        // The phrase lists keep what is left unrecorded, and stay usable.
        Place{Stage::Review,
              {"Slowo(0)", "Slowo(1)", "Slowo(2)", "Prowerka(1)", "Prowerka(0)", "Uprawl(3)",
               "Grafika(0)"}},
        Place{Stage::Dialog,
              {"picColor", "Slider1(0)", "Slider1(1)", "Slider1(2)", "List_font(1)", "Text_Cv(0)",
               "Option1(0)", "Option1(1)", "Option1(2)"}},
        Place{Stage::Pictures, {"Graphika(0)"}},
    };
    return list;
}

// Each control gets one line of its own, so first_difference can point at the first control that
// differs; a colour that is not set prints as 0xFFFFFFFF.
std::string state_of(const toolkit::Window& w) {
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
            const auto& l = static_cast<const toolkit::ListBox&>(*c);
            out << " selected=" << l.selected() << " entries=";
            for (const auto& e : l.entries())
                out << e << '|';
            break;
        }
        case ControlKind::Button:
            out << " caption=" << static_cast<const toolkit::Button&>(*c).caption();
            break;
        case ControlKind::TextBox:
            out << " text=" << static_cast<const toolkit::TextBox&>(*c).text();
            break;
        case ControlKind::Label:
            out << " caption=" << static_cast<const toolkit::Label&>(*c).caption();
            break;
        case ControlKind::PictureBox:
            out << " picture="
                << static_cast<const void*>(
                       static_cast<const toolkit::PictureBox&>(*c).picture().get())
                << " at=" << c->geometry().width << 'x' << c->geometry().height;
            break;
        case ControlKind::OptionButton:
            out << " checked=" << static_cast<const toolkit::OptionButton&>(*c).checked();
            break;
        case ControlKind::Slider:
            out << " value=" << static_cast<const toolkit::Slider&>(*c).value();
            break;
        }
        out << '\n';
    }
    return out.str();
}

std::string state_of(const run::Kiv& kiv) {
    // The program's counts follow its window. The dialog, with its Current_Target and
    // Current_Colour, and the pictures window are written only when open; otherwise their absence
    // is written out, so a window open in one program and not the other shows as a difference.
    std::string s = state_of(static_cast<const toolkit::Window&>(kiv));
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

std::string first_difference(const std::string& real, const std::string& expected) {
    if (real == expected)
        return {};
    // Both texts are read in step, one line at a time; once a side runs out, its line reads as
    // empty, so an extra line in either text is the difference reported.
    std::istringstream a(real);
    std::istringstream b(expected);
    std::string line_a;
    std::string line_b;
    for (;;) {
        line_a.clear();
        line_b.clear();
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_b = static_cast<bool>(std::getline(b, line_b));
        // Reached only when every line agrees but the strings differ, as when "a\n" is compared
        // with "a": getline reads "a" from each and then fails on both.
        if (!more_a && !more_b)
            return "(the same lines, but not the same text)";
        if (line_a != line_b)
            return "program: " + line_a + "\n     meaning: " + line_b;
    }
}

} // namespace kiv::test_support
