#pragma once

// The key table both front ends are tried against: every key a learner may
// press, what each means in each kind of control, the stages of a test the
// keys are typed in, and the dump of the models that a key may change. The
// front ends' tests type the keys their own way and compare the real models
// with a twin that was given the key's meaning here.
#include "run/kiv.h"
#include "toolkit/control.h"
#include "toolkit/window.h"

#include <span>
#include <string>
#include <vector>

namespace kiv::test_support {

// A key as the learner presses it, modifiers included.
enum class KeyId {
    Esc,
    Enter,
    Space,
    Tab,
    ShiftTab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Delete,
    Backspace,
    CtrlA,
    CtrlC,
    CtrlV,
    CtrlX,
    CtrlZ,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    AltF4,
};

struct Key {
    KeyId id;
    const char* name; // as a row of the table names it: "Shift+Tab", "PgDn"
};

// Every key of the table, in the order the rows are typed.
std::span<const Key> all_keys();

// What a key means in a control.
enum class Meaning {
    Nothing, // no model changes
    Press,   // the control is clicked
    Move,    // the selection or value moves as the key says
    Close,   // the window's close box (Alt+F4)
};

// Whether the control does something when clicked (buttons, the picture
// area; not the dialog's swatch nor the enlarged view).
bool pressable(const toolkit::Control& c);

// Buttons and the picture area are pressed by Space and Enter; an option
// button is chosen by Space, and an arrow chooses its neighbour in the group
// (no toolkit moves a radio button on Home, End or the page keys); lists and
// sliders move with the arrows, Home, End and the page keys, and Space keeps a
// list's selected row; Alt+F4 is the close box; every other key means nothing.
Meaning meaning_of(const toolkit::Control& c, KeyId key);

// Where a toolkit's controls go on the move keys that toolkits do not agree
// on: a slider's step for each key, and whether Left and Right step a list
// as Up and Down do. Home and End go to the ends everywhere.
struct MoveRules {
    bool list_moves_sideways = false;
    int slider_left = 0;
    int slider_right = 0;
    int slider_up = 0;
    int slider_down = 0;
    int slider_page_up = 0;
    int slider_page_down = 0;
};

// The twin takes the meaning the key had in the program's control `real`:
// a press clicks `twin_control`, Close closes `twin_window`, and a move
// brings the twin's control where the key goes from where it stood. Returns
// how the real control moved otherwise than the key goes; empty when it went
// there.
std::string take_meaning(const run::Kiv& kiv, run::Kiv& twin, const toolkit::Control& real,
                         toolkit::Control& twin_control, toolkit::Window& twin_window, KeyId key,
                         Meaning meaning, const MoveRules& rules);

// The moments of a test at which the keys are tried.
enum class Stage {
    Answering, // two lines recorded, the item with a picture selected
    Review,    // every right phrase used, graded, an answer line selected
    Dialog,    // the colour dialog open over the answering stage
    Pictures,  // the pictures window open over the answering stage
};

const char* stage_name(Stage s);

// The learner's steps that bring a main window to a stage, through the entry
// points the views call.
void bring_to(run::Kiv& kiv, Stage stage);

// The window the keys go to at a stage; null when it did not open.
toolkit::Window* window_of(run::Kiv& kiv, Stage stage);

struct Place {
    Stage stage;
    // Every control of the stage's window the learner can reach with the
    // keyboard, in the window's order.
    std::vector<std::string> controls;
};

// Every stage with the controls its keys are typed into.
std::span<const Place> places();

// Everything a window's models hold that a key could change, a line for the
// window and one for each control.
std::string state_of(const toolkit::Window& w);
// The main window's, the dialog's and the pictures window's state, with the
// counters a key could change.
std::string state_of(const run::Kiv& kiv);

// The first line in which two states differ, as "program: ... meaning: ...";
// empty when they are the same.
std::string first_difference(const std::string& real, const std::string& expected);

} // namespace kiv::test_support
