// The learner's edits in the dialog: option clicks choose the target, slider
// moves write its entries at once, the size list writes the size; "Отказ" and
// the close box keep those entries but apply nothing.
#include "appearance/dialog_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using kiv::appearance::Cwiat;
using kiv::base::Colour;
using kiv::testing::describe;
using kiv::testing::DialogTest;

namespace {

// Start of Label_Cv(3)'s caption once a colour is shown. It is followed by the decimal value, "
// /H" and the hex value without leading zeros, so 128 reads "128 /H80".
const std::string code_prefix = "Цвят в 10/16-тичен код = ";

// Where a target's colour shows in the dialog besides picColor: its live
// preview, then its swatch.
std::pair<std::optional<Colour>, std::optional<Colour>> preview_of(const Cwiat& d, int target) {
    // Target 0 shows itself on the dialog's own background, target 1 on the sample's background,
    // and any other target on the sample's text colour. The swatch is that target's option button.
    // The results are optionals because a control's colour may be unset.
    switch (target) {
    case 0:
        return {d.background(), d.Option1[0].background()};
    case 1:
        return {d.Text_Cv[0].background(), d.Option1[1].background()};
    default:
        return {d.Text_Cv[0].foreground(), d.Option1[2].background()};
    }
}

// Expected state after clicking one option button: the three slider parts, the packed colour and
// the code text.
struct OptionCase {
    int index;
    int red, green, blue;
    std::int32_t colour;
    const char* code;
};

// Gives each case its button's name in test output instead of a dump of the struct's bytes.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << "Option1(" << c.index << ")";
}

} // namespace

class OptionClickAfterOpening : public DialogTest,
                                public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionClickAfterOpening, LoadsThePartsOfItsTargetAndShowsThem) {
    const OptionCase c = GetParam();
    Cwiat& d = open();
    // Taken before the click so the end of the test can show that an option click reads entries
    // without writing any.
    const auto entries_before = entries();

    d.Option1[static_cast<std::size_t>(c.index)].click_by_user();

    EXPECT_EQ(d.Current_Target, c.index);
    EXPECT_EQ(d.Slider1[0].value(), c.red);
    EXPECT_EQ(d.Slider1[1].value(), c.green);
    EXPECT_EQ(d.Slider1[2].value(), c.blue);
    EXPECT_EQ(d.Label_ST[0].caption(), std::to_string(c.red));
    EXPECT_EQ(d.Label_ST[1].caption(), std::to_string(c.green));
    EXPECT_EQ(d.Label_ST[2].caption(), std::to_string(c.blue));
    // Current_Colour is red + 256 * green + 65536 * blue of the parts now on the sliders.
    EXPECT_EQ(d.Current_Colour, c.colour);
    EXPECT_EQ(d.Label_Cv[3].caption(), code_prefix + c.code);
    EXPECT_EQ(d.picColor.background(), static_cast<Colour>(c.colour));
    const auto [preview, swatch] = preview_of(d, c.index);
    EXPECT_EQ(preview, static_cast<Colour>(c.colour));
    EXPECT_EQ(swatch, static_cast<Colour>(c.colour));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.Option1[static_cast<std::size_t>(i)].checked(), i == c.index);
    // Only the dialog shows the target; the list is not written.
    EXPECT_EQ(entries(), entries_before);
    // Only target 0 paints the dialog itself. For targets 1 and 2 the dialog keeps the grey it had
    // when opened.
    if (c.index != 0) {
        EXPECT_EQ(d.background(), Colour{8421504});
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, OptionClickAfterOpening,
                         ::testing::Values(
                             // The button already selected runs its click again: the learner sees
                             // the values of the target it names.
                             OptionCase{0, 128, 0, 0, 128, "128 /H80"},
                             // White, from the parts the load step rewrote.
                             OptionCase{1, 255, 255, 255, 16777215, "16777215 /HFFFFFF"},
                             OptionCase{2, 8, 0, 0, 8, "8 /H8"}));

// Going back to target 0 repaints the dialog and picColor with 128 and rewrites the code label.
// Target 1's sample and swatch stay as its own click left them, because only the current target's
// previews are rewritten.
TEST_F(DialogTest, BackToTargetZeroPaintsTheDialogInTheWindowColour) {
    Cwiat& d = open();
    d.Option1[1].click_by_user();
    EXPECT_EQ(d.background(), Colour{8421504});
    d.Option1[0].click_by_user();
    EXPECT_EQ(d.background(), Colour{128});
    EXPECT_EQ(d.picColor.background(), Colour{128});
    EXPECT_EQ(d.Label_Cv[3].caption(), code_prefix + "128 /H80");
    // Target 1's previews keep what its click showed.
    EXPECT_EQ(d.Text_Cv[0].background(), Colour{16777215});
    EXPECT_EQ(d.Option1[1].background(), Colour{16777215});
}

// One slider scenario. The moves are applied in order. "written" lists the entries they rewrite:
// the target's colour at 4 * target + 3 and the part at 4 * target + 4 + slider, e.g. target 1's
// green is entry 9.
struct SliderCase {
    const char* label;
    int target;                             // -1: no option click, target 0 as opened
    std::vector<std::pair<int, int>> moves; // slider, value
    std::int32_t colour;
    const char* code;
    // Entries that change, with their new text; every other entry stays.
    std::vector<std::pair<int, const char*>> written;
};

void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.label;
}

class SliderMove : public DialogTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderMove, WritesThePartAndTheColourOfTheCurrentTargetOnly) {
    const SliderCase& c = GetParam();
    Cwiat& d = open();
    if (c.target >= 0)
        d.Option1[static_cast<std::size_t>(c.target)].click_by_user();
    // preview_of needs a real target, so "no click" is checked as target 0.
    const int target = c.target >= 0 ? c.target : 0;
    // The expected list is the current list with only the written entries replaced, so a change to
    // any other entry fails the test.
    auto expected = entries();
    for (const auto& [index, text] : c.written)
        expected[static_cast<std::size_t>(index)] = text;
    const auto main_before = describe(main_window);

    for (const auto& [slider, value] : c.moves)
        d.Slider1[static_cast<std::size_t>(slider)].move_by_user(value);

    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(d.Current_Colour, c.colour);
    EXPECT_EQ(d.Label_Cv[3].caption(), code_prefix + c.code);
    EXPECT_EQ(d.picColor.background(), static_cast<Colour>(c.colour));
    const auto [preview, swatch] = preview_of(d, target);
    EXPECT_EQ(preview, static_cast<Colour>(c.colour));
    EXPECT_EQ(swatch, static_cast<Colour>(c.colour));
    // After a learner's move, all three value labels show numbers, including sliders that were not
    // moved and still showed their letter.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(d.Label_ST[i].caption(), std::to_string(d.Slider1[i].value()));
    // Nothing reaches the main window before "Запис".
    EXPECT_EQ(describe(main_window), main_before);
}

// Each colour is red + 256 * green + 65536 * blue after all moves. For example, BlueText starts
// from target 2's 8 (red 8); red to 0 and blue to 192 give 192 * 65536 = 12582912.
INSTANTIATE_TEST_SUITE_P(
    Table, SliderMove,
    ::testing::Values(
        SliderCase{"RedToFullAsOpened", -1, {{0, 255}}, 255, "255 /HFF", {{3, "255"}, {4, "255"}}},
        SliderCase{"GreyForTheWindow",
                   0,
                   {{1, 128}, {2, 128}},
                   8421504,
                   "8421504 /H808080",
                   {{3, "8421504"}, {5, "128"}, {6, "128"}}},
        SliderCase{"BlackForTheWindow", 0, {{0, 0}}, 0, "0 /H0", {{3, "0"}, {4, "0"}}},
        SliderCase{"NoGreenInTheTextBackground",
                   1,
                   {{1, 0}},
                   16711935,
                   "16711935 /HFF00FF",
                   {{7, "16711935"}, {9, "0"}}},
        SliderCase{"BlueText",
                   2,
                   {{0, 0}, {2, 192}},
                   12582912,
                   "12582912 /HC00000",
                   {{11, "12582912"}, {12, "0"}, {14, "192"}}}),
    [](const auto& row) { return std::string(row.param.label); });

// Each slider's scroll handler is wrapped with a counter, so a learner's move can be told apart
// from a value set by code. Neither set_value nor the three values an option click sets may call
// it.
TEST_F(DialogTest, SliderValueSetByTheProgramRunsNoHandler) {
    Cwiat& d = open();
    int scrolls = 0;
    for (auto& slider : d.Slider1) {
        // The original handler moves into the wrapper, which still calls it, so the dialog behaves
        // as before apart from the count.
        auto handler = std::move(slider.on_scroll);
        slider.on_scroll = [&scrolls, handler] {
            ++scrolls;
            handler();
        };
    }
    const auto entries_before = entries();

    d.Slider1[0].set_value(200);
    // A value set by code leaves the letter in the value label and the bare caption in the code
    // label.
    EXPECT_EQ(d.Label_ST[0].caption(), "R");
    EXPECT_EQ(d.Label_Cv[3].caption(), "Цвят");
    // An option click sets all three sliders from the program.
    d.Option1[1].click_by_user();
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(entries(), entries_before);

    // Target 1 starts white. Blue to 0 leaves 255 + 255 * 256 = 65535 in its colour entry 7.
    d.Slider1[2].move_by_user(0);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(entry(7), "65535");
}

TEST_F(DialogTest, SliderMoveToItsOwnValueRunsNothing) {
    Cwiat& d = open();
    // Slider 1 already holds 0 after opening, so moving it to 0 changes nothing and neither label
    // is rewritten.
    d.Slider1[1].move_by_user(0);
    EXPECT_EQ(d.Label_ST[1].caption(), "G");
    EXPECT_EQ(d.Label_Cv[3].caption(), "Цвят");
}

// Row r of the size list holds size 8 + r. The rule installed on the sample adds reported_offset
// to the requested size. sample_points is the size the sample asks for, and saved is the text
// expected in entry 2.
struct SizePick {
    int row;
    double reported_offset; // what the platform's font makes of the size
    double sample_points;
    const char* saved;
};

void PrintTo(const SizePick& c, std::ostream* os) {
    *os << "row " << c.row << ", reported +" << c.reported_offset;
}

class SizeListClick : public DialogTest, public ::testing::WithParamInterface<SizePick> {};

TEST_P(SizeListClick, SavesTheReportedSizeRoundedHalfToEven) {
    const SizePick c = GetParam();
    Cwiat& d = open();
    const double offset = c.reported_offset;
    // The sample reports the requested size plus the offset. Entry 2 is written from that reported
    // value, not from the list text.
    d.Text_Cv[0].set_font_size_rule([offset](double points) { return points + offset; });

    d.List_font[1].select_by_user(c.row);

    EXPECT_EQ(d.Text_Cv[0].font().size_points, c.sample_points);
    EXPECT_EQ(entry(2), c.saved);
}

// For example, row 3 with -0.5 reports 10.5 and saves the even 10; row 1 with +0.6 reports 9.6 and
// rounds to 10.
INSTANTIATE_TEST_SUITE_P(
    Table, SizeListClick,
    ::testing::Values(SizePick{6, 0.0, 14.0, "14"}, SizePick{0, 0.0, 8.0, "8"},
                      SizePick{6, -0.5, 14.0, "14"}, // 13.5 goes up to the even 14
                      SizePick{5, -0.5, 13.0, "12"}, // 12.5 goes down to the even 12
                      SizePick{3, -0.5, 11.0, "10"}, SizePick{2, 0.4, 10.0, "10"},
                      SizePick{1, 0.6, 9.0, "10"}));

struct CloseCase {
    const char* label;
    bool close_box;
    int target;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.label;
}

class CloseWithoutApplying : public DialogTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    // Closes through the close box or the "Отказ" menu item, whichever the case names. Both must
    // close without applying anything.
    void close(Cwiat& d) const {
        if (GetParam().close_box)
            d.close_by_user();
        else
            d.mnu_Otkaz.click_by_user();
    }
};

TEST_P(CloseWithoutApplying, KeepsTheMovedValueForTheNextOpeningAndItsZapis) {
    const CloseCase c = GetParam();
    const auto main_before = describe(main_window);
    {
        Cwiat& d = open();
        d.Option1[static_cast<std::size_t>(c.target)].click_by_user();
        d.Slider1[1].move_by_user(100);
        close(d);
        EXPECT_TRUE(d.closed());
    }
    EXPECT_EQ(main_window.dialog(), nullptr);
    EXPECT_EQ(describe(main_window), main_before);

    // Target t's colour sits at entry 4t + 3 and its red, green and blue parts in the next three
    // entries, so + 2 is green.
    const int colour_entry = 4 * c.target + 3;
    const std::int32_t moved = std::stoi(entry(colour_entry));
    const std::int32_t built_in[] = {128, 16777215, 8};
    // Green is the middle byte. Clearing bits 8 to 15 and putting 100 there turns target 0's 128
    // into 128 + 25600 = 25728.
    EXPECT_EQ(moved, (built_in[c.target] & ~0xFF00) | (100 << 8));
    EXPECT_EQ(entry(colour_entry + 2), "100");

    Cwiat& d = open();
    const auto [preview, swatch] = preview_of(d, c.target);
    EXPECT_EQ(swatch, static_cast<Colour>(moved));
    // Opening keeps the dialog grey, so target 0's moved colour shows in picColor instead of on
    // the dialog's background.
    if (c.target == 0) {
        EXPECT_EQ(d.picColor.background(), static_cast<Colour>(moved));
    } else {
        EXPECT_EQ(preview, static_cast<Colour>(moved));
    }

    d.mnu_zapis.click_by_user();
    std::optional<Colour> applied;
    switch (c.target) {
    case 0:
        applied = main_window.background();
        break;
    case 1:
        applied = main_window.Slowo[0].background();
        break;
    default:
        applied = main_window.Slowo[0].foreground();
        break;
    }
    EXPECT_EQ(applied, static_cast<Colour>(moved));
}

INSTANTIATE_TEST_SUITE_P(Table, CloseWithoutApplying,
                         ::testing::Values(CloseCase{"OtkazWindow", false, 0},
                                           CloseCase{"OtkazTextBackground", false, 1},
                                           CloseCase{"OtkazTextColour", false, 2},
                                           CloseCase{"CloseBoxWindow", true, 0},
                                           CloseCase{"CloseBoxTextColour", true, 2}),
                         [](const auto& row) { return std::string(row.param.label); });

// After option 2 and "Отказ", the next opening works on target 0. Moving green to 128 writes
// target 0's entries 3 and 5 and repaints the dialog, while the sample's text keeps target 2's
// colour 8.
TEST_F(DialogTest, AfterTargetTwoAndOtkazTheNextOpeningEditsTargetZero) {
    {
        Cwiat& d = open();
        d.Option1[2].click_by_user();
        d.mnu_Otkaz.click_by_user();
    }
    Cwiat& d = open();
    EXPECT_EQ(d.Current_Target, 0);
    auto expected = entries();
    expected[3] = "32896"; // 128 + 256 * 128
    expected[5] = "128";

    d.Slider1[1].move_by_user(128);

    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(d.background(), Colour{32896});
    EXPECT_EQ(d.Text_Cv[0].foreground(), Colour{8});
}
