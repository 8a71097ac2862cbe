// The key table's judgement, on the models alone: what a key means in each
// kind of control, and whether a control that moved went where the key goes.
// Both front ends' key tables rest on it; a judgement that let every move
// through would let a wrong key pass in both.
#include "appearance/cwiat.h"
#include "run/kiv.h"
#include "support/key_table.h"
#include "support/picture_content.h"
#include "toolkit/list_box.h"
#include "toolkit/slider.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

using kiv::run::Kiv;
using kiv::test_support::KeyId;
using kiv::test_support::Meaning;
using kiv::test_support::MoveRules;
using kiv::test_support::Stage;

namespace {

struct MeaningCase {
    Stage stage;
    const char* control;
    KeyId key;
    Meaning meaning;
};

std::ostream& operator<<(std::ostream& out, const MeaningCase& c) {
    return out << kiv::test_support::stage_name(c.stage) << ' ' << c.control << " key "
               << static_cast<int>(c.key);
}

class KeyMeaning : public ::testing::TestWithParam<MeaningCase> {};

TEST_P(KeyMeaning, InTheStagesControl) {
    const MeaningCase& c = GetParam();
    const kiv::content::TestContent content = kiv::test_support::picture_content();
    Kiv kiv(content);
    kiv.show();
    kiv::test_support::bring_to(kiv, c.stage);
    kiv::toolkit::Window* window = kiv::test_support::window_of(kiv, c.stage);
    ASSERT_NE(window, nullptr);
    const kiv::toolkit::Control* control = window->find(c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(kiv::test_support::meaning_of(*control, c.key), c.meaning);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, KeyMeaning,
    ::testing::Values(
        // An option button is chosen by Space and moves on the arrows only:
        // no toolkit moves a radio button on Home, End or the page keys.
        MeaningCase{Stage::Dialog, "Option1(1)", KeyId::Space, Meaning::Press},
        MeaningCase{Stage::Dialog, "Option1(1)", KeyId::Down, Meaning::Move},
        MeaningCase{Stage::Dialog, "Option1(1)", KeyId::Left, Meaning::Move},
        MeaningCase{Stage::Dialog, "Option1(1)", KeyId::Home, Meaning::Nothing},
        MeaningCase{Stage::Dialog, "Option1(1)", KeyId::PageDown, Meaning::Nothing},
        MeaningCase{Stage::Dialog, "Option1(1)", KeyId::Enter, Meaning::Nothing},
        // The picture area is pressed; the dialog's swatch is not a button.
        MeaningCase{Stage::Answering, "Grafika(0)", KeyId::Enter, Meaning::Press},
        MeaningCase{Stage::Dialog, "picColor", KeyId::Space, Meaning::Nothing},
        MeaningCase{Stage::Answering, "Uprawl(0)", KeyId::Space, Meaning::Press},
        MeaningCase{Stage::Answering, "Uprawl(0)", KeyId::CtrlA, Meaning::Nothing},
        // Space keeps a list's row; a slider does nothing with it.
        MeaningCase{Stage::Review, "Slowo(2)", KeyId::Space, Meaning::Move},
        MeaningCase{Stage::Review, "Slowo(2)", KeyId::PageUp, Meaning::Move},
        MeaningCase{Stage::Dialog, "Slider1(0)", KeyId::Space, Meaning::Nothing},
        MeaningCase{Stage::Dialog, "Slider1(0)", KeyId::End, Meaning::Move},
        MeaningCase{Stage::Dialog, "Text_Cv(0)", KeyId::CtrlV, Meaning::Nothing},
        // Alt+F4 is the close box wherever the focus is.
        MeaningCase{Stage::Answering, "Slowo(0)", KeyId::AltF4, Meaning::Close},
        MeaningCase{Stage::Pictures, "Graphika(0)", KeyId::AltF4, Meaning::Close}));

// A list that steps sideways and a slider that goes up on Down and by 16 on
// the page keys; and the other way round.
constexpr MoveRules sideways{true, -1, 1, -1, 1, -16, 16};
constexpr MoveRules upright{false, -1, 1, 1, -1, 5, -5};

struct MoveCase {
    Stage stage;
    const char* control;
    KeyId key;
    const MoveRules* rules;
    int moved;          // how far the program's control went from where it stood
    bool where_it_goes; // whether that is where the key goes
};

std::ostream& operator<<(std::ostream& out, const MoveCase& c) {
    return out << c.control << " key " << static_cast<int>(c.key) << " moved " << c.moved
               << (c.rules == &sideways ? " sideways" : " upright");
}

class KeyMove : public ::testing::TestWithParam<MoveCase> {};

// The program's control is moved by hand, as a key of a front end would
// move it; the twin is given the key's meaning. A move that is not where the
// key goes is named; one that is leaves the twin the same as the program.
TEST_P(KeyMove, IsJudgedByWhereTheKeyGoes) {
    const MoveCase& c = GetParam();
    const kiv::content::TestContent content = kiv::test_support::picture_content();
    Kiv program(content);
    Kiv twin(content);
    program.show();
    twin.show();
    kiv::test_support::bring_to(program, c.stage);
    kiv::test_support::bring_to(twin, c.stage);
    kiv::toolkit::Window* window = kiv::test_support::window_of(program, c.stage);
    kiv::toolkit::Window* twin_window = kiv::test_support::window_of(twin, c.stage);
    ASSERT_TRUE(window && twin_window);
    kiv::toolkit::Control* real = window->find(c.control);
    kiv::toolkit::Control* other = twin_window->find(c.control);
    ASSERT_TRUE(real && other);
    ASSERT_EQ(kiv::test_support::meaning_of(*real, c.key), Meaning::Move);

    if (real->kind() == kiv::toolkit::ControlKind::ListBox) {
        auto& list = static_cast<kiv::toolkit::ListBox&>(*real);
        ASSERT_GE(list.selected(), 0);
        if (c.moved != 0)
            list.select_by_user(list.selected() + c.moved);
    } else {
        auto& slider = static_cast<kiv::toolkit::Slider&>(*real);
        slider.move_by_user(slider.value() + c.moved);
    }
    const std::string wrong = kiv::test_support::take_meaning(
        program, twin, *real, *other, *twin_window, c.key, Meaning::Move, *c.rules);
    EXPECT_EQ(wrong.empty(), c.where_it_goes) << wrong;
    const std::string differs = kiv::test_support::first_difference(
        kiv::test_support::state_of(program), kiv::test_support::state_of(twin));
    if (c.where_it_goes) {
        EXPECT_EQ(differs, "");
    }
}

// In the review stage the answer lines stand at row 1 of 19; in the dialog
// the first slider at 128 of 0 to 255.
INSTANTIATE_TEST_SUITE_P(
    Lists, KeyMove,
    ::testing::Values(MoveCase{Stage::Review, "Slowo(2)", KeyId::Down, &upright, 1, true},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Down, &upright, 2, false},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Down, &upright, 0, false},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Up, &upright, -1, true},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Up, &upright, 1, false},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Right, &sideways, 1, true},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Right, &upright, 1, false},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Right, &upright, 0, true},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Left, &sideways, -1, true},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Space, &upright, 0, true},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Space, &upright, 1, false},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Home, &upright, -1, true},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::Home, &upright, 0, false},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::End, &upright, 17, true},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::End, &upright, 16, false},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::PageDown, &upright, 7, true},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::PageDown, &upright, 0, false},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::PageUp, &upright, -1, true},
                      MoveCase{Stage::Review, "Slowo(2)", KeyId::PageUp, &upright, 1, false}));

INSTANTIATE_TEST_SUITE_P(
    Sliders, KeyMove,
    ::testing::Values(MoveCase{Stage::Dialog, "Slider1(0)", KeyId::Right, &upright, 1, true},
                      MoveCase{Stage::Dialog, "Slider1(0)", KeyId::Right, &upright, 2, false},
                      MoveCase{Stage::Dialog, "Slider1(0)", KeyId::Up, &upright, 1, true},
                      MoveCase{Stage::Dialog, "Slider1(0)", KeyId::Up, &sideways, 1, false},
                      MoveCase{Stage::Dialog, "Slider1(0)", KeyId::Up, &sideways, -1, true},
                      MoveCase{Stage::Dialog, "Slider1(0)", KeyId::PageDown, &sideways, 16, true},
                      MoveCase{Stage::Dialog, "Slider1(0)", KeyId::PageDown, &upright, 16, false},
                      MoveCase{Stage::Dialog, "Slider1(0)", KeyId::PageUp, &upright, 5, true},
                      MoveCase{Stage::Dialog, "Slider1(0)", KeyId::Home, &upright, -128, true},
                      MoveCase{Stage::Dialog, "Slider1(0)", KeyId::Home, &upright, -127, false},
                      MoveCase{Stage::Dialog, "Slider1(0)", KeyId::End, &upright, 127, true},
                      MoveCase{Stage::Dialog, "Slider1(0)", KeyId::End, &upright, 0, false}));

} // namespace
