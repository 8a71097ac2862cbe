// What the dialog shows and what it writes into the appearance list when it
// opens, and how "Color" treats a dialog that is already open.
#include "appearance/dialog_fixture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using kiv::appearance::Cwiat;
using kiv::base::Colour;
using kiv::testing::describe;
using kiv::testing::DialogTest;

namespace {

// Text of entry 0 of the appearance list; opening leaves it as it is.
const std::string note = "всичко това е за управление на цветове";

} // namespace

TEST_F(DialogTest, OpeningShowsTheBuiltInAppearanceAndLeavesTheMainWindowAlone) {
    const auto main_before = describe(main_window);
    Cwiat& d = open();

    // The count starts at zero in the fixture, so one opening creates exactly one window.
    EXPECT_EQ(windows_created, 1);
    EXPECT_TRUE(d.shown());
    EXPECT_EQ(d.title(), "Формиране на цвят/избор на шрифт");
    EXPECT_EQ(d.initial_focus(), &d.picColor);

    // Previews: the dialog itself stays grey until an option click or a slider move.
    EXPECT_EQ(d.background(), Colour{8421504});
    EXPECT_EQ(d.picColor.background(), Colour{128});
    EXPECT_EQ(d.Option1[0].background(), Colour{128});
    EXPECT_EQ(d.Option1[1].background(), Colour{16777215});
    EXPECT_EQ(d.Option1[2].background(), Colour{8});
    EXPECT_EQ(d.Text_Cv[0].background(), Colour{16777215});
    EXPECT_EQ(d.Text_Cv[0].foreground(), Colour{8});
    EXPECT_EQ(d.Text_Cv[0].font().name, "Times New Roman");
    EXPECT_EQ(d.Text_Cv[0].font().size_points, 12.0);
    EXPECT_EQ(d.Text_Cv[0].text(), "Шрифт");

    // Row 4 is "12", the saved size.
    EXPECT_EQ(d.List_font[1].selected(), 4);
    EXPECT_EQ(d.List_font[1].text(d.List_font[1].selected()), "12");

    EXPECT_EQ(d.Slider1[0].value(), 128);
    EXPECT_EQ(d.Slider1[1].value(), 0);
    EXPECT_EQ(d.Slider1[2].value(), 0);
    EXPECT_EQ(d.Label_ST[0].caption(), "R");
    EXPECT_EQ(d.Label_ST[1].caption(), "G");
    EXPECT_EQ(d.Label_ST[2].caption(), "B");
    EXPECT_EQ(d.Label_Cv[3].caption(), "Цвят");

    // The design selection is target 0, and no option click has run.
    EXPECT_TRUE(d.Option1[0].checked());
    EXPECT_FALSE(d.Option1[1].checked());
    EXPECT_FALSE(d.Option1[2].checked());
    EXPECT_EQ(d.Current_Target, 0);
    // Current_Colour stays 0, not 128, because no option click or slider move has computed it yet.
    EXPECT_EQ(d.Current_Colour, 0);

    EXPECT_EQ(describe(main_window), main_before);
}

// Opening recomputes each target's red, green and blue entries from its colour entry. Target 1's
// white 16777215 turns the stored 0, 0, 0 into 255, 255, 255, while targets whose parts already
// match are left alone.
TEST_F(DialogTest, OpeningRewritesEveryPartFromItsColour) {
    const std::vector<std::string> built_in = {note,  "Times New Roman",
                                               "12",  "128",
                                               "128", "0",
                                               "0",   "16777215",
                                               "0",   "128",
                                               "0",   "8",
                                               "8",   "0",
                                               "0",   "192",
                                               "192", "0",
                                               "0"};
    // If the built-in list differed, the expected rewrite below would not follow from it, so the
    // test stops here.
    ASSERT_EQ(entries(), built_in);

    // Target 3 has no option button, yet its parts are rewritten too: give it
    // a colour whose parts differ from the stored ones.
    set_entry(15, "12632256"); // 192, 192, 192
    open();

    const std::vector<std::string> after_opening = {note,  "Times New Roman",
                                                    "12",  "128",
                                                    "128", "0",
                                                    "0",   "16777215",
                                                    "255", "255",
                                                    "255", "8",
                                                    "8",   "0",
                                                    "0",   "12632256",
                                                    "192", "192",
                                                    "192"};
    EXPECT_EQ(entries(), after_opening);
}

TEST_F(DialogTest, ControlsStandWhereDesignedWithTheirCaptionsAndTooltips) {
    Cwiat& d = open();
    struct Row {
        const char* name;
        kiv::base::Rect at;
        const char* caption; // labels only
        const char* tooltip;
    };
    // The tooltips keep their stray spaces and the split word as designed.
    const Row rows[] = {
        {"picColor", {240, 120, 5055, 915}, nullptr, "Получен изходен цвят"},
        {"Label_Cv(3)",
         {795, 1150, 4020, 255},
         "Цвят",
         "Показва цифровата стойност на формирания цвят в 16-ична бройна система "},
        {"Label_Cv(0)", {120, 1560, 320, 315}, "Ч", ""},
        {"Slider1(0)",
         {440, 1560, 3000, 315},
         nullptr,
         "Промяна на стойн остта на червената съставка "},
        {"Label_ST(0)",
         {3440, 1560, 315, 315},
         "R",
         "Цифрова стойност на червения цвят в обхвата [0 - 255] "},
        {"Option1(0)",
         {3860, 1560, 345, 285},
         nullptr,
         " За настройване цвета на фона на формата "},
        {"Label_Cv(5)",
         {4200, 1560, 1155, 285},
         "Цвят форма",
         "За настройване цвета на фона на формата "},
        {"Label_Cv(1)", {120, 2040, 320, 315}, "З", ""},
        {"Slider1(1)",
         {440, 2040, 3000, 315},
         nullptr,
         "Промяна на стойн остта на зелената съставка "},
        {"Label_ST(1)",
         {3440, 2040, 315, 315},
         "G",
         "Цифрова стойност на зеления цвят в обхвата [0 - 255] "},
        {"Option1(1)",
         {3860, 2040, 345, 285},
         nullptr,
         " За настройване цвета на фона в текстовите полета "},
        {"Label_Cv(6)",
         {4200, 2040, 1155, 285},
         "Фон текст",
         "За настройване цвета на фона в текстовите полета "},
        {"Label_Cv(2)", {120, 2520, 320, 315}, "С", ""},
        {"Slider1(2)",
         {440, 2520, 3000, 315},
         nullptr,
         "Промяна на стойн остта на синята съставка "},
        {"Label_ST(2)",
         {3440, 2520, 315, 315},
         "B",
         "Цифрова стойност на синия цвят в обхвата [0 - 255] "},
        {"Option1(2)",
         {3860, 2520, 345, 285},
         nullptr,
         " За настройване цвета на текста в текстовите полета "},
        {"Label_Cv(7)",
         {4200, 2520, 1155, 285},
         "Цвят текст",
         " За настройване цвета на текста в текстовите полета "},
        {"List_font(0)", {600, 2900, 2655, 1200}, nullptr, " Определя избрания шрифт "},
        {"Label_Cv(4)",
         {3860, 3450, 1490, 285},
         "Размер  шрифт",
         "Показва размера на буквите във формирания текст "},
        {"List_font(1)", {3840, 3840, 855, 735}, nullptr, " Определя размера на буквите "},
        {"Text_Cv(0)",
         {600, 4200, 2655, 405},
         nullptr,
         "Полето илюстрира шрифт, размер на букви, цвят и фон на букви "},
    };
    // Equal counts, together with a found control for each distinct name in the table, mean the
    // table covers every control of the dialog.
    EXPECT_EQ(d.controls().size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const kiv::toolkit::Control* c = d.find(row.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->geometry(), row.at);
        EXPECT_EQ(c->tooltip(), row.tooltip);
        EXPECT_FALSE(c->accessible_name().empty());
        if (row.caption != nullptr) {
            const auto* label = dynamic_cast<const kiv::toolkit::Label*>(c);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->caption(), row.caption);
            EXPECT_TRUE(label->centred());
            EXPECT_EQ(label->font(), (kiv::base::Font{"Times New Roman", 9.75}));
        }
    }

    // The letter and value labels of a row share its colour.
    const Colour row_colours[] = {192, 49152, 12582912};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.Label_Cv[i].foreground(), row_colours[i]);
        EXPECT_EQ(d.Label_ST[i].foreground(), row_colours[i]);
    }

    std::vector<std::string> tab_order;
    // Only the first nine controls in the list are checked as the tab order.
    for (std::size_t i = 0; i < 9; ++i)
        tab_order.push_back(d.controls()[i]->name());
    EXPECT_EQ(tab_order, (std::vector<std::string>{"picColor", "Slider1(0)", "Slider1(1)",
                                                   "Slider1(2)", "List_font(1)", "Text_Cv(0)",
                                                   "Option1(0)", "Option1(1)", "Option1(2)"}));

    EXPECT_EQ(d.List_font[1].entries(),
              (std::vector<std::string>{"8", "9", "10", "11", "12", "13", "14"}));
    // The sizes stay in numeric order because sorting is off; sorted as text, "10" would come
    // before "8".
    EXPECT_FALSE(d.List_font[1].sorted());
    EXPECT_EQ(d.List_font[1].font(), (kiv::base::Font{"Times New Roman", 9.75}));
    EXPECT_TRUE(d.Text_Cv[0].centred());
    EXPECT_FALSE(d.Text_Cv[0].multi_line());

    ASSERT_EQ(d.menu().size(), 2u);
    EXPECT_EQ(d.menu()[0], &d.mnu_zapis);
    EXPECT_EQ(d.mnu_zapis.caption(), "Запис");
    EXPECT_EQ(d.menu()[1], &d.mnu_Otkaz);
    EXPECT_EQ(d.mnu_Otkaz.caption(), "Отказ");

    EXPECT_EQ(d.client_width(), 5535);
    EXPECT_EQ(d.client_height(), 4710);
    EXPECT_EQ(d.frame(), kiv::toolkit::Frame::FixedSingle);
    EXPECT_EQ(d.placement(), kiv::toolkit::Placement::CentreScreen);
}

// The screen fonts include a duplicate and a lowercase name. The hidden name list is sorted under
// the fixed collation, which puts "arial" first regardless of case.
TEST_F(DialogTest, FontNamesAreSortedHiddenAndTheSavedOneIsSelected) {
    main_window.set_screen_fonts(
        std::make_shared<kiv::toolkit::FixedScreenFonts>(std::vector<std::string>{
            "Times New Roman", "DejaVu Sans", "arial", "Times New Roman", "Liberation Serif"}));
    Cwiat& d = open();
    const auto& names = d.List_font[0];
    EXPECT_FALSE(names.visible());
    EXPECT_TRUE(names.storage_only());
    EXPECT_EQ(names.entries(), (std::vector<std::string>{"arial", "DejaVu Sans", "Liberation Serif",
                                                         "Times New Roman", "Times New Roman"}));
    // The search does not stop at a match: the last equal name stays selected.
    EXPECT_EQ(names.selected(), 4);
    EXPECT_EQ(entry(1), "Times New Roman");
}

// A saved name found among the screen fonts becomes the dialog font and the sample font, is
// selected in the name list, and stays in entry 1.
TEST_F(DialogTest, SavedFontNameAmongTheScreenFontsReachesTheSample) {
    set_entry(1, "DejaVu Sans");
    Cwiat& d = open();
    EXPECT_EQ(d.font().name, "DejaVu Sans");
    EXPECT_EQ(d.List_font[0].text(d.List_font[0].selected()), "DejaVu Sans");
    EXPECT_EQ(d.Text_Cv[0].font().name, "DejaVu Sans");
    EXPECT_EQ(d.Text_Cv[0].font().size_points, 12.0);
    EXPECT_EQ(entry(1), "DejaVu Sans");
}

class MissingFontName : public DialogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingFontName, SampleKeepsTheWindowFontAndTheEntryItsText) {
    const std::string saved = GetParam();
    set_entry(1, saved);
    Cwiat& d = open();
    // The name list still holds every test font; only the selection is missing.
    EXPECT_EQ(d.List_font[0].count(), static_cast<int>(kiv::testing::test_fonts().size()));
    EXPECT_EQ(d.List_font[0].selected(), -1);
    EXPECT_EQ(d.Text_Cv[0].font().name, "Times New Roman");
    EXPECT_EQ(entry(1), saved);
    // The dialog's own font takes the name all the same; its controls keep theirs.
    EXPECT_EQ(d.font().name, saved);
    EXPECT_EQ(d.List_font[1].font().name, "Times New Roman");
}

// The comparison is exact: case and trailing spaces count.
INSTANTIATE_TEST_SUITE_P(NotOnScreen, MissingFontName,
                         ::testing::Values("Garamond", "times new roman", "Times New Roman ", ""));

// With no screen fonts nothing can be selected, so the sample keeps "Times New Roman" and entry 1
// keeps its text.
TEST_F(DialogTest, NoScreenFontsAtAllLeavesTheNameListEmpty) {
    main_window.set_screen_fonts(
        std::make_shared<kiv::toolkit::FixedScreenFonts>(std::vector<std::string>{}));
    Cwiat& d = open();
    EXPECT_EQ(d.List_font[0].count(), 0);
    EXPECT_EQ(d.Text_Cv[0].font().name, "Times New Roman");
    EXPECT_EQ(entry(1), "Times New Roman");
}

struct SizeCase {
    const char* saved;
    double sample_points;
    int selected;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << '"' << c.saved << '"';
}

class SavedSize : public DialogTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SavedSize, SelectsTheEqualSizeTextOrNone) {
    const SizeCase c = GetParam();
    set_entry(2, c.saved);
    Cwiat& d = open();
    EXPECT_EQ(d.List_font[1].selected(), c.selected);
    EXPECT_EQ(d.Text_Cv[0].font().size_points, c.sample_points);
    EXPECT_EQ(entry(2), c.saved);
}

// The size list is matched as text, but the sample's size is read from the entry as a number, so
// "014" gives 14 points with no row selected.
INSTANTIATE_TEST_SUITE_P(Table, SavedSize,
                         ::testing::Values(SizeCase{"8", 8.0, 0}, SizeCase{"12", 12.0, 4},
                                           SizeCase{"14", 14.0, 6},
                                           // Not among "8" to "14" as text: the list stays without
                                           // selection and the sample keeps the load step's size.
                                           SizeCase{"16", 16.0, -1}, SizeCase{"7", 7.0, -1},
                                           SizeCase{"014", 14.0, -1}, SizeCase{"12.5", 12.5, -1}));

// A second "Color" click while the dialog is open only raises it. It creates no window and changes
// neither the dialog's controls, the list, nor the target and colour.
TEST_F(DialogTest, ColorWhileOpenOnlyBringsTheDialogForward) {
    Cwiat& d = open();
    int raised = 0;
    d.raise_requested.connect([&] { ++raised; });
    d.Option1[2].click_by_user();
    d.Slider1[1].move_by_user(77);
    d.List_font[1].select_by_user(6);
    const auto dialog_before = describe(d);
    const auto entries_before = entries();
    const auto target = d.Current_Target;
    const auto colour = d.Current_Colour;

    main_window.Cwqt.click_by_user();

    EXPECT_EQ(main_window.dialog(), &d);
    EXPECT_EQ(windows_created, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(describe(d), dialog_before);
    EXPECT_EQ(entries(), entries_before);
    EXPECT_EQ(d.Current_Target, target);
    EXPECT_EQ(d.Current_Colour, colour);
}

// After "Отказ", the next open() builds a new window (count 2) in the state of a first opening.
// The entries are read after closing because the slider move already wrote them.
TEST_F(DialogTest, EveryOpeningAfterClosingStartsAfresh) {
    {
        Cwiat& d = open();
        d.Option1[2].click_by_user();
        d.Slider1[0].move_by_user(40);
        d.mnu_Otkaz.click_by_user();
        EXPECT_EQ(main_window.dialog(), nullptr);
    }
    const auto entries_before = entries();
    Cwiat& d = open();
    EXPECT_EQ(windows_created, 2);
    EXPECT_EQ(d.Current_Target, 0);
    EXPECT_EQ(d.Current_Colour, 0);
    EXPECT_TRUE(d.Option1[0].checked());
    EXPECT_FALSE(d.Option1[2].checked());
    EXPECT_EQ(d.background(), Colour{8421504});
    EXPECT_EQ(d.Label_ST[0].caption(), "R");
    EXPECT_EQ(d.Label_Cv[3].caption(), "Цвят");
    // Target 0's parts on the sliders, not those of the target chosen last time.
    EXPECT_EQ(d.Slider1[0].value(), 128);
    EXPECT_EQ(d.Slider1[1].value(), 0);
    EXPECT_EQ(d.Slider1[2].value(), 0);
    EXPECT_EQ(entries(), entries_before);
}
