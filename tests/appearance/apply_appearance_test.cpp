// "Запис": the appearance list reaches exactly the main window's background,
// its text areas' colours and its lists' and explanation box's font.
#include "appearance/dialog_fixture.h"
#include "support/kiv_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using kiv::appearance::Cwiat;
using kiv::base::Colour;
using kiv::base::Font;
using kiv::testing::describe;
using kiv::testing::DialogTest;
using kiv::toolkit::Control;
using kiv::toolkit::Property;

namespace {

// The controls "Запис" may change; every other control of the main window
// must come out of it as it went in.
const std::vector<std::string> applied_to = {"Slowo(0)", "Slowo(1)", "Slowo(2)", "Prowerka(0)",
                                             "Ndapis"};

// Tests whether a describe() line belongs to a control that "Запис" may change. rfind at position
// 0 is a starts-with test. Adding the space makes the name match exactly, so "Slowo(1)" does not
// also claim a longer name that only begins with it.
bool is_applied_to(const std::string& line) {
    for (const auto& name : applied_to)
        if (line.rfind(name + " ", 0) == 0)
            return true;
    return false;
}

} // namespace

// Entry 15 is the colour of target 3 (4 * 3 + 3), which has no option button. Giving it a new
// value shows that "Запис" ignores it.
TEST_F(DialogTest, ZapisUntouchedAppliesTheBuiltInAppearance) {
    // The buttons' entry is kept but never applied, whatever it holds.
    set_entry(15, "65280");
    const auto before = describe(main_window);
    // Ndapis gets the text colours but keeps its font, so its font is saved before the click and
    // compared afterwards.
    const Font ndapis_font = main_window.Ndapis.font();
    open().mnu_zapis.click_by_user();

    EXPECT_EQ(main_window.dialog(), nullptr);
    // The built-in colour 128 is red 128 with green and blue 0, the parts the sliders show for
    // target 0, and it becomes the main window's background.
    EXPECT_EQ(main_window.background(), Colour{128});
    for (const Control* c : {static_cast<const Control*>(&main_window.Slowo[0]),
                             static_cast<const Control*>(&main_window.Slowo[1]),
                             static_cast<const Control*>(&main_window.Slowo[2]),
                             static_cast<const Control*>(&main_window.Prowerka[0])}) {
        SCOPED_TRACE(c->name());
        EXPECT_EQ(c->background(), Colour{16777215});
        EXPECT_EQ(c->foreground(), Colour{8});
        EXPECT_EQ(c->font(), (Font{"Times New Roman", 12.0}));
    }
    EXPECT_EQ(main_window.Ndapis.background(), Colour{16777215});
    EXPECT_EQ(main_window.Ndapis.foreground(), Colour{8});
    EXPECT_EQ(main_window.Ndapis.font(), ndapis_font);

    // Buttons, indicator, pictures, hidden lists: as they were, and no list
    // content or selection moved.
    const auto after = describe(main_window);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 1; i < after.size(); ++i) {
        if (is_applied_to(before[i]))
            continue;
        EXPECT_EQ(after[i], before[i]);
    }
}

// The learner works the main window while the dialog is open. Applying the appearance must copy
// only colours and fonts, and never the list contents or selections those actions produced.
TEST_F(DialogTest, ZapisLeavesTheListsContentsAndSelections) {
    kiv::testing::Learner learner(main_window);
    Cwiat& d = open();
    // The main window stays usable while the dialog is open.
    learner.record(6, 6);
    learner.pick(0, 3);
    std::vector<std::vector<std::string>> contents;
    std::vector<int> selections;
    for (const auto& list : main_window.Slowo) {
        contents.push_back(list.entries());
        selections.push_back(list.selected());
    }
    d.mnu_zapis.click_by_user();
    for (std::size_t i = 0; i < main_window.Slowo.size(); ++i) {
        EXPECT_EQ(main_window.Slowo[i].entries(), contents[i]);
        EXPECT_EQ(main_window.Slowo[i].selected(), selections[i]);
    }
    // The main window's own consistency check must still pass after its appearance changed.
    EXPECT_TRUE(kiv::testing::invariants_hold(main_window));
}

// Every property-change signal of the window and of each control goes into one ordered list, and
// so does the dialog's closing. The expected vector then fixes which properties change and in what
// order. First come all backgrounds, then the foregrounds (Ndapis before Prowerka(0)), then a font
// pass for the name and a second pass for the size, neither touching Ndapis, and the close comes
// last.
TEST_F(DialogTest, ZapisSetsEachPropertyInItsOrderThenCloses) {
    set_entry(1, "DejaVu Sans");
    Cwiat& d = open();
    // Row 6 of the size list is "14", so this also writes "14" into entry 2 before "Запис" reads
    // it.
    d.List_font[1].select_by_user(6);

    std::vector<std::string> events;
    auto watch = [&events](const std::string& name, kiv::toolkit::Signal<Property>& changed) {
        // The name is captured by value because the outer lambda's parameter is gone when the
        // signal fires. Each slot therefore labels its events with its own control.
        changed.connect([&events, name](Property p) {
            const char* what = p == Property::Background   ? "background"
                               : p == Property::Foreground ? "foreground"
                               : p == Property::Font       ? "font"
                                                           : "other";
            events.push_back(name + " " + what);
        });
    };
    watch("Kiv", main_window.changed);
    for (Control* c : main_window.controls())
        watch(c->name(), c->changed);
    d.closing.connect([&events] { events.push_back("dialog closes"); });

    d.mnu_zapis.click_by_user();

    const std::vector<std::string> expected = {
        "Kiv background",      "Slowo(0) background",    "Slowo(1) background",
        "Slowo(2) background", "Prowerka(0) background", "Ndapis background",
        "Slowo(0) foreground", "Slowo(1) foreground",    "Slowo(2) foreground",
        "Ndapis foreground",   "Prowerka(0) foreground",
        "Slowo(0) font", // name
        "Slowo(1) font",       "Slowo(2) font",          "Prowerka(0) font",
        "Slowo(0) font", // size
        "Slowo(1) font",       "Slowo(2) font",          "Prowerka(0) font",
        "dialog closes",
    };
    // A property reported as "other" or any extra or missing change breaks this exact match.
    EXPECT_EQ(events, expected);
    // These controls went through both font passes: the name from entry 1 and size 14 from the
    // size list.
    EXPECT_EQ(main_window.Slowo[2].font(), (Font{"DejaVu Sans", 14.0}));
    EXPECT_EQ(main_window.Prowerka[0].font(), (Font{"DejaVu Sans", 14.0}));
}

// Picking size 14 resizes the sample and writes "14" into the list at once. After "Запис" the
// lists and Prowerka(0) take that size, while Ndapis and Prowerka(1), which are outside the
// applied set, end with the font Ndapis had before.
TEST_F(DialogTest, SizeFourteenThenZapisLeavesTheCounterItsFont) {
    const Font ndapis_font = main_window.Ndapis.font();
    Cwiat& d = open();
    d.List_font[1].select_by_user(6);
    EXPECT_EQ(d.Text_Cv[0].font().size_points, 14.0);
    EXPECT_EQ(entry(2), "14");

    d.mnu_zapis.click_by_user();

    for (const auto& list : main_window.Slowo)
        EXPECT_EQ(list.font().size_points, 14.0) << list.name();
    EXPECT_EQ(main_window.Prowerka[0].font().size_points, 14.0);
    EXPECT_EQ(main_window.Ndapis.font(), ndapis_font);
    EXPECT_EQ(main_window.Prowerka[1].font(), ndapis_font);
}

TEST_F(DialogTest, FontNameTheScreenLacksIsHandedOnUnchanged) {
    // "Garamond" is not among test_fonts(). The name is still handed from entry 1 to the lists
    // without any check, and Ndapis keeps its own font name.
    set_entry(1, "Garamond");
    open().mnu_zapis.click_by_user();
    EXPECT_EQ(main_window.Slowo[0].font().name, "Garamond");
    EXPECT_EQ(main_window.Prowerka[0].font().name, "Garamond");
    EXPECT_EQ(main_window.Ndapis.font().name, "Times New Roman");
}

TEST_F(DialogTest, OnlyZapisChangesTheMainWindow) {
    // describe() leaves out the appearance list, so option clicks, slider moves and size picks,
    // which write only that list and the dialog, show no change in the main window until "Запис".
    const auto before = describe(main_window);
    Cwiat& d = open();
    d.Option1[1].click_by_user();
    d.Slider1[0].move_by_user(10);
    d.List_font[1].select_by_user(0);
    EXPECT_EQ(describe(main_window), before);
    d.mnu_zapis.click_by_user();
    // Target 1 (text background) starts white, with all three parts at 255. Red moved to 10 gives
    // 10 + 255 * 256 + 255 * 65536 = 16776970.
    EXPECT_EQ(main_window.Slowo[0].background(), static_cast<Colour>(10 + 255 * 256 + 255 * 65536));
    // Row 0 of the size list is "8".
    EXPECT_EQ(main_window.Slowo[0].font().size_points, 8.0);
}
