// The picture area of the main window and the enlarged view in the pictures
// window, driven as the learner drives them.
#include "run/kiv.h"
#include "run/pictures_window.h"
#include "support/picture_content.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

using kiv::base::Rect;
using kiv::content::TestContent;
using kiv::run::Kiv;
using kiv::run::Kiv_Graphika;
using kiv::run::LoadStep;
using kiv::test_support::picture_content;
using kiv::test_support::picture_item;
using kiv::toolkit::ListBox;

namespace {

// Searches every row for one whose text is the item number; returns -1 when no row holds it.
int row_of(const ListBox& ids, int item) {
    for (int r = 0; r < ids.count(); ++r)
        if (ids.text(r) == std::to_string(item))
            return r;
    return -1;
}

// Picks the left phrase of an item in the list, as a mouse click would.
void select_left(Kiv& kiv, int item) {
    const int row = row_of(kiv.dum_N[0], item);
    // An ASSERT in a void helper ends only the helper, so callers that go on must check
    // HasFatalFailure. Refusing an already selected row makes every call a change of selection.
    ASSERT_NE(row, -1) << "no left phrase with id " << item;
    ASSERT_NE(row, kiv.Slowo[0].selected()) << "item " << item << " is selected already";
    kiv.Slowo[0].select_by_user(row);
    ASSERT_EQ(kiv.Current_Item, item);
}

// Records the left phrase of an item with the first right phrase.
void record_with_first_right(Kiv& kiv, int item) {
    select_left(kiv, item);
    // The right row is selected again only when it differs; Uprawl[0] then records the pair.
    if (kiv.Slowo[1].selected() != 0)
        kiv.Slowo[1].select_by_user(0);
    kiv.Uprawl[0].click_by_user();
}

void record_all_and_evaluate(Kiv& kiv) {
    // The loop runs while both lists still have phrases, so it ends only because recording takes
    // phrases out of them.
    while (kiv.Slowo[0].count() > 0 && kiv.Slowo[1].count() > 0) {
        if (kiv.Slowo[0].selected() != 0)
            kiv.Slowo[0].select_by_user(0);
        if (kiv.Slowo[1].selected() != 0)
            kiv.Slowo[1].select_by_user(0);
        kiv.Uprawl[0].click_by_user();
    }
    kiv.Uprawl[2].click_by_user();
    // A disabled Uprawl[0] after Uprawl[2] is taken as the sign that the evaluation ran.
    ASSERT_FALSE(kiv.Uprawl[0].enabled()) << "the test was not evaluated";
}

Kiv_Graphika& pictures_of(const Kiv& kiv) {
    Kiv_Graphika* window = kiv.pictures_window();
    EXPECT_NE(window, nullptr);
    return *window;
}

// A window that exists but is hidden counts as not open.
bool enlarged_view_open(const Kiv& kiv) {
    return kiv.pictures_window() != nullptr && kiv.pictures_window()->shown();
}

int count_pictures_windows_created(Kiv& kiv, int& count) {
    // Only windows named "Kiv_Graphika" are counted. Callers connect after constructing the Kiv,
    // so a window made at start-up is not counted.
    return static_cast<int>(kiv.window_created.connect([&count](kiv::toolkit::Window& w) {
        if (w.name() == "Kiv_Graphika")
            ++count;
    }));
}

// Test names from the case tables.
template <typename Case> std::string named(const testing::TestParamInfo<Case>& row) {
    // Each gtest instance takes its name from the case's name field.
    return row.param.name;
}

TEST(ItemPicture, SelectingTheItemShowsItsPictureAndAClickEnlargesTheWholeSlot) {
    const TestContent content = picture_content();
    Kiv kiv{content};
    int created = 0;
    count_pictures_windows_created(kiv, created);

    // Start-up already selected a left phrase, which made the window.
    ASSERT_NE(kiv.pictures_window(), nullptr);
    EXPECT_FALSE(kiv.pictures_window()->shown());
    EXPECT_EQ(kiv.Grafika[0].picture(), nullptr);

    select_left(kiv, picture_item);
    const auto& picture = content.Graphika[picture_item].picture;
    Kiv_Graphika& window = pictures_of(kiv);
    EXPECT_EQ(kiv.Grafika[0].picture(), picture);
    EXPECT_EQ(window.Graphika[picture_item].picture(), picture);
    EXPECT_FALSE(window.shown());

    kiv.Grafika[0].click_by_user();
    EXPECT_TRUE(window.shown());
    // The outer size is the slot's 1695 × 1815 plus 100 in width and 250 in height, the same
    // margin the EnlargedViewSize table checks.
    EXPECT_EQ(window.outer_width(), 1795);
    EXPECT_EQ(window.outer_height(), 2065);
    EXPECT_EQ(window.Graphika[0].geometry(), (Rect{0, 0, 1695, 1815}));
    EXPECT_EQ(window.Graphika[0].picture(), picture);
    EXPECT_TRUE(window.Graphika[0].visible());
    // The main window stays usable while the view is open.
    EXPECT_TRUE(kiv.Slowo[0].enabled());

    // A second click fills the open view again and leaves it open.
    kiv.Grafika[0].click_by_user();
    // The same window object is filled again, and created stays 0, so no window was made after
    // start-up.
    EXPECT_EQ(kiv.pictures_window(), &window);
    EXPECT_TRUE(window.shown());
    EXPECT_EQ(window.outer_width(), 1795);
    EXPECT_EQ(created, 0);
}

struct HidingCase {
    const char* name;
    std::function<void(Kiv&)> prepare; // ends with the picture item current
    std::function<void(Kiv&)> act;
    int shown_item; // whose picture the area shows afterwards
};

void PrintTo(const HidingCase& c, std::ostream* os) {
    *os << c.name;
}

class EnlargedViewHides : public testing::TestWithParam<HidingCase> {};

TEST_P(EnlargedViewHides, WhenTheAreaFollowsAnotherSelection) {
    const TestContent content = picture_content();
    Kiv kiv{content};
    GetParam().prepare(kiv);
    // prepare may fail an ASSERT inside a helper, which ends only that helper; stopping here keeps
    // the checks from running on an unexpected state.
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_EQ(kiv.Current_Item, picture_item);
    kiv.Grafika[0].click_by_user();
    ASSERT_TRUE(enlarged_view_open(kiv));
    Kiv_Graphika* window = kiv.pictures_window();

    GetParam().act(kiv);

    // Hiding keeps the window object, so a later enlargement reuses it.
    EXPECT_EQ(kiv.pictures_window(), window) << "hidden, not closed";
    EXPECT_FALSE(window->shown());
    EXPECT_EQ(kiv.Grafika[0].picture(), content.Graphika[GetParam().shown_item].picture);
}

INSTANTIATE_TEST_SUITE_P(
    ItemPicture, EnlargedViewHides,
    testing::Values(HidingCase{"LeftPhrase", [](Kiv& kiv) { select_left(kiv, picture_item); },
                               [](Kiv& kiv) { select_left(kiv, 7); }, 7},
                    HidingCase{"AnswerLine",
                               [](Kiv& kiv) {
                                   // Item 7 is recorded first, so its line is row 0 of the answer
                                   // list; the act selects that row, which makes item 7 current.
                                   record_with_first_right(kiv, 7);
                                   select_left(kiv, picture_item);
                               },
                               [](Kiv& kiv) { kiv.Slowo[2].select_by_user(0); }, 7},
                    HidingCase{"AnswerLineOfTheSameItem",
                               [](Kiv& kiv) {
                                   record_with_first_right(kiv, picture_item);
                                   // The picture item's line is row 0 and item 7's is row 1, so
                                   // moving to row 1 switches the area to item 7.
                                   record_with_first_right(kiv, 7);
                                   kiv.Slowo[2].select_by_user(0);
                               },
                               [](Kiv& kiv) { kiv.Slowo[2].select_by_user(1); }, 7},
                    HidingCase{"ExplanationBeforeEvaluation",
                               [](Kiv& kiv) { select_left(kiv, picture_item); },
                               [](Kiv& kiv) { kiv.Uprawl[3].click_by_user(); }, picture_item},
                    HidingCase{"ExplanationInTheReview",
                               [](Kiv& kiv) {
                                   record_all_and_evaluate(kiv);
                                   // After evaluation the review walks the answer list, so the
                                   // picture item's line is looked up in dum_N[2] and selected
                                   // unless it already is.
                                   const int line = row_of(kiv.dum_N[2], picture_item);
                                   if (kiv.Slowo[2].selected() != line)
                                       kiv.Slowo[2].select_by_user(line);
                               },
                               [](Kiv& kiv) { kiv.Uprawl[3].click_by_user(); }, picture_item}),
    named<HidingCase>);

TEST(ItemPicture, RightPhraseChangesNeitherTheAreaNorTheOpenView) {
    const TestContent content = picture_content();
    Kiv kiv{content};
    select_left(kiv, picture_item);
    kiv.Grafika[0].click_by_user();
    ASSERT_TRUE(enlarged_view_open(kiv));

    // Rows 2, 5 and 0 include a return to the first row. None of them moves Current_Item off the
    // picture item.
    for (int row : {2, 5, 0}) {
        SCOPED_TRACE(row);
        kiv.Slowo[1].select_by_user(row);
        ASSERT_EQ(kiv.Slowo[1].selected(), row);
        EXPECT_EQ(kiv.Current_Item, picture_item);
        EXPECT_EQ(kiv.Grafika[0].picture(), content.Graphika[picture_item].picture);
        EXPECT_TRUE(enlarged_view_open(kiv));
        // The width is still the 1795 set by the click.
        EXPECT_EQ(kiv.pictures_window()->outer_width(), 1795);
    }
}

// Clicking after an explanation enlarges the item last selected in a list,
// not the one just explained.
TEST(ItemPicture, ClickAfterAnExplanationEnlargesTheCurrentItem) {
    const TestContent content = picture_content();
    Kiv kiv{content};
    record_with_first_right(kiv, picture_item);
    select_left(kiv, 7);
    kiv.Slowo[2].select_by_user(0); // the line of the picture item
    kiv.Slowo[1].select_by_user(0);
    ASSERT_EQ(kiv.Current_Item, picture_item);

    kiv.Uprawl[3].click_by_user(); // explains item 7, the selected left phrase
    // Danni[0] is read from 0, so text(6) is item 7's left phrase: the explanation names item 7.
    ASSERT_NE(kiv.Prowerka[0].text().find(content.Danni[0].text(6)), std::string::npos);
    // The area blanks for the explained item, yet Current_Item still names the picture item, and
    // that is the item the next click enlarges.
    EXPECT_EQ(kiv.Grafika[0].picture(), nullptr);
    EXPECT_EQ(kiv.Current_Item, picture_item);

    kiv.Grafika[0].click_by_user();
    ASSERT_TRUE(enlarged_view_open(kiv));
    EXPECT_EQ(kiv.pictures_window()->Graphika[0].picture(), content.Graphika[picture_item].picture);
}

struct FlagCase {
    const char* name;
    const char* flag;
    bool area_shows_picture;
    bool click_opens;
};

void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name << " \"" << c.flag << '"';
}

class PictureFlag : public testing::TestWithParam<FlagCase> {};

TEST_P(PictureFlag, DecidesTheAreaAndTheEnlargement) {
    TestContent content = picture_content();
    kiv::test_support::set_picture_flag(content, picture_item, GetParam().flag);
    Kiv kiv{content};

    select_left(kiv, picture_item);
    EXPECT_EQ(kiv.Grafika[0].picture(),
              GetParam().area_shows_picture ? content.Graphika[picture_item].picture : nullptr);
    kiv.Grafika[0].click_by_user();
    EXPECT_EQ(enlarged_view_open(kiv), GetParam().click_opens);
}

// A flag is read as a leading number after any spaces, so " 2 картини" counts as 2. A negative
// number still fills the area, but only a positive one lets a click open the view. Zero, no number
// and an empty flag do neither.
INSTANTIATE_TEST_SUITE_P(ItemPicture, PictureFlag,
                         testing::Values(FlagCase{"One", "1", true, true},
                                         FlagCase{"LeadingNumber", " 2 картини", true, true},
                                         FlagCase{"Negative", "-1", true, false},
                                         FlagCase{"Zero", "0", false, false},
                                         FlagCase{"NotANumber", "има", false, false},
                                         FlagCase{"Empty", "", false, false}),
                         named<FlagCase>);

struct SlotSizeCase {
    int width;
    int height;
    int outer_width;
    int outer_height;
};

void PrintTo(const SlotSizeCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height;
}

class EnlargedViewSize : public testing::TestWithParam<SlotSizeCase> {};

TEST_P(EnlargedViewSize, FollowsTheSlotWithRoomForTheFrame) {
    const SlotSizeCase& c = GetParam();
    TestContent content = picture_content();
    content.Graphika[picture_item].width = c.width;
    content.Graphika[picture_item].height = c.height;
    Kiv kiv{content};
    select_left(kiv, picture_item);
    kiv.Grafika[0].click_by_user();

    ASSERT_TRUE(enlarged_view_open(kiv));
    const Kiv_Graphika& window = *kiv.pictures_window();
    // The view's picture control takes the slot's size exactly, and the window adds 100 in width
    // and 250 in height: 600 × 450 becomes 700 × 700.
    EXPECT_EQ(window.Graphika[0].geometry(), (Rect{0, 0, c.width, c.height}));
    EXPECT_EQ(window.outer_width(), c.outer_width);
    EXPECT_EQ(window.outer_height(), c.outer_height);
    EXPECT_EQ(window.Graphika[0].picture(), content.Graphika[picture_item].picture);
}

// 3000 × 2000 gives 3100 × 2250, so in this mode a large slot is not scaled down.
INSTANTIATE_TEST_SUITE_P(ItemPicture, EnlargedViewSize,
                         testing::Values(SlotSizeCase{1695, 1815, 1795, 2065},
                                         SlotSizeCase{3000, 2000, 3100, 2250},
                                         SlotSizeCase{600, 450, 700, 700}));

// Item 0 reads the label entry, which is no flag even when it begins with a
// number.
TEST(ItemPicture, NoCurrentItemOpensNothing) {
    // Both labels contain a number, yet item 0 opens nothing. With LoadStep::Skip no left phrase
    // is selected, so Current_Item stays 0. Even a direct Show_Item_Picture(0), with a picture in
    // slot 0, leaves the area blank.
    for (const char* label : {"Utochnenie dali ima grafika - 30 br", "30 картини"}) {
        SCOPED_TRACE(label);
        TestContent content = picture_content();
        kiv::test_support::set_picture_flag(content, 0, label);
        content.Graphika[0].picture = kiv::test_support::make_gradient(8, 8);
        Kiv kiv{content, LoadStep::Skip};
        ASSERT_EQ(kiv.Current_Item, 0);

        kiv.Grafika[0].click_by_user();
        EXPECT_FALSE(enlarged_view_open(kiv));
        kiv.Show_Item_Picture(0);
        EXPECT_EQ(kiv.Grafika[0].picture(), nullptr);
        kiv.Grafika[0].click_by_user();
        EXPECT_FALSE(enlarged_view_open(kiv));
    }
}

TEST(ItemPicture, BuiltInContentNeverOpensTheEnlargedView) {
    Kiv kiv;
    // Every left row of the built-in content leaves the area blank, and a click never shows the
    // window that start-up made.
    for (int row = 0; row < kiv.Slowo[0].count(); ++row) {
        SCOPED_TRACE(row);
        kiv.Slowo[0].select_by_user(row);
        ASSERT_EQ(kiv.Slowo[0].selected(), row);
        EXPECT_EQ(kiv.Grafika[0].picture(), nullptr);
        kiv.Grafika[0].click_by_user();
        ASSERT_NE(kiv.pictures_window(), nullptr);
        EXPECT_FALSE(kiv.pictures_window()->shown());
    }
}

TEST(ItemPicture, ClosedViewIsCreatedAfreshHiddenAtTheNextUse) {
    const TestContent content = picture_content();
    Kiv kiv{content};
    int created = 0;
    count_pictures_windows_created(kiv, created);
    select_left(kiv, picture_item);
    kiv.Grafika[0].click_by_user();
    ASSERT_TRUE(enlarged_view_open(kiv));

    // Closing by the user destroys the window rather than hiding it, so pictures_window() goes
    // null, and nothing is created at the close itself.
    kiv.pictures_window()->close_by_user();
    EXPECT_EQ(kiv.pictures_window(), nullptr);
    EXPECT_EQ(created, 0);

    select_left(kiv, 7);
    // The next left selection creates the window anew, hidden and with no outer size; the later
    // click fills it without making another.
    EXPECT_EQ(created, 1);
    ASSERT_NE(kiv.pictures_window(), nullptr);
    EXPECT_FALSE(kiv.pictures_window()->shown());
    EXPECT_FALSE(kiv.pictures_window()->closed());
    EXPECT_FALSE(kiv.pictures_window()->outer_width().has_value());

    select_left(kiv, picture_item);
    kiv.Grafika[0].click_by_user();
    EXPECT_TRUE(enlarged_view_open(kiv));
    EXPECT_EQ(kiv.pictures_window()->Graphika[0].picture(), content.Graphika[picture_item].picture);
    EXPECT_EQ(created, 1);
}

// Slots exist for items 1 to 30; a flag for any other item, or an item past
// the last flag, leaves the area blank and opens nothing.
class ItemWithoutSlot : public testing::TestWithParam<int> {};

TEST_P(ItemWithoutSlot, ShowsTheBlankPictureAndOpensNothing) {
    const int item = GetParam();
    TestContent content = picture_content();
    // Items run to 36. The flags on 31 and 34 point at no slot, and the flag list has 35 entries,
    // with index 0 holding the label entry, so items 35 and 36 lie past it.
    kiv::test_support::add_items(content, 36);
    kiv::test_support::set_picture_flag(content, 31, "1");
    kiv::test_support::set_picture_flag(content, 34, "5");
    ASSERT_EQ(content.Spis_graf.count(), 35); // item 35 has no flag
    Kiv kiv{content};

    select_left(kiv, picture_item);
    // A picture for the picture item first shows that the area then changes to blank, not that it
    // was blank all along.
    ASSERT_NE(kiv.Grafika[0].picture(), nullptr);
    select_left(kiv, item);
    EXPECT_EQ(kiv.Grafika[0].picture(), nullptr);
    kiv.Grafika[0].click_by_user();
    EXPECT_FALSE(enlarged_view_open(kiv));
}

// Items 31 and 34 have flags but no slot; items 35 and 36 have no flag.
INSTANTIATE_TEST_SUITE_P(ItemPicture, ItemWithoutSlot, testing::Values(31, 34, 35, 36));

// A teacher's test shows its pictures whole: the area shrinks them, and the
// enlarged view is as large as the picture with the box's edge, or as the
// screen leaves room for, keeping the picture's proportions.
struct FittedCase {
    const char* name;
    int width; // of the slot, the picture's own size
    int height;
    std::optional<Rect> work_area;
    int box_width; // of the display slot and the window's client area
    int box_height;
};

void PrintTo(const FittedCase& c, std::ostream* os) {
    *os << c.name;
}

class FittedView : public testing::TestWithParam<FittedCase> {};

// With fit_pictures, both the area and the view shrink the picture, and the view's client area
// equals the box exactly. The window is centred on the screen, and no outer size is set.
TEST_P(FittedView, TakesThePictureWholeWithinTheScreen) {
    const FittedCase& c = GetParam();
    TestContent content = picture_content();
    content.fit_pictures = true;
    content.Graphika[picture_item].width = c.width;
    content.Graphika[picture_item].height = c.height;
    Kiv kiv{content};
    if (c.work_area)
        kiv.screen_work_area = [&c] { return *c.work_area; };
    EXPECT_EQ(kiv.Grafika[0].fit(), kiv::toolkit::PictureFit::Shrink);
    select_left(kiv, picture_item);
    kiv.Grafika[0].click_by_user();

    ASSERT_TRUE(enlarged_view_open(kiv));
    const Kiv_Graphika& window = *kiv.pictures_window();
    EXPECT_EQ(window.Graphika[0].fit(), kiv::toolkit::PictureFit::Shrink);
    EXPECT_EQ(window.Graphika[0].geometry(), (Rect{0, 0, c.box_width, c.box_height}));
    EXPECT_EQ(window.Graphika[0].picture(), content.Graphika[picture_item].picture);
    // The frame wraps the box, whatever it measures on the platform.
    EXPECT_EQ(window.client_width(), c.box_width);
    EXPECT_EQ(window.client_height(), c.box_height);
    EXPECT_FALSE(window.outer_width().has_value());
    EXPECT_EQ(window.placement(), kiv::toolkit::Placement::CentreScreen);
}

// A screen of 1280 × 720 pixels less a task bar of 40: 19200 × 10200 twips,
// so 18600 × 9000 for the box beside the frame.
constexpr Rect small_screen{0, 0, 19200, 10200};

// The edge is 60 twips each way: 1695 × 1815 becomes 1755 × 1875, and 1800 × 1350 becomes 1860 ×
// 1410, which fits in 18600 × 9000. The square photo, 61500 × 61500 with its edge, is bound by the
// height, giving 9000 × 9000. The tall scan, 15060 × 60060, is also bound by the height: 15060 ×
// 9000 / 60060 = 2256.7, which gives 2257.
INSTANTIATE_TEST_SUITE_P(
    ItemPicture, FittedView,
    testing::Values(FittedCase{"no_screen_known", 1695, 1815, std::nullopt, 1755, 1875},
                    FittedCase{"fits_unscaled", 1800, 1350, small_screen, 1860, 1410},
                    FittedCase{"square_photo", 61440, 61440, small_screen, 9000, 9000},
                    // 61500 × 15420 into 18600 × 9000: the width decides; 15420 × 18600 /
                    // 61500 = 4663.6.
                    FittedCase{"panorama", 61440, 15360, small_screen, 18600, 4664},
                    FittedCase{"tall_scan", 15000, 60000, small_screen, 2257, 9000}),
    named<FittedCase>);

TEST(ItemPicture, OnlyATeachersTestFitsItsPictures) {
    const TestContent designed = picture_content();
    Kiv kiv{designed};
    // Designed content crops its pictures and lets the system place the window. Built-in content
    // does not fit its pictures either.
    EXPECT_EQ(kiv.Grafika[0].fit(), kiv::toolkit::PictureFit::Crop);
    select_left(kiv, picture_item);
    EXPECT_EQ(pictures_of(kiv).Graphika[0].fit(), kiv::toolkit::PictureFit::Crop);
    EXPECT_EQ(pictures_of(kiv).placement(), kiv::toolkit::Placement::SystemChooses);
    EXPECT_FALSE(kiv::content::built_in_content().fit_pictures);
    EXPECT_EQ(Kiv{}.Grafika[0].fit(), kiv::toolkit::PictureFit::Crop);
}

} // namespace
