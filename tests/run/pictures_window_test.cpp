// The pictures window as it is created: the display slot, the picture store
// taken from the content and the flag list.
#include "run/pictures_window.h"
#include "support/picture_content.h"

#include <gtest/gtest.h>

using kiv::base::Rect;
using kiv::content::TestContent;
using kiv::run::Kiv_Graphika;

namespace {

// The title is the content's address followed by " - Kiv picture". The window starts hidden, with
// a fixed tool frame, a position chosen by the system and no outer size set.
TEST(PicturesWindow, IsAFixedToolWindowNamedAfterTheAddressAndCreatedHidden) {
    TestContent content = kiv::test_support::picture_content();
    content.address = "https://пример.bg";
    const Kiv_Graphika window{content};

    EXPECT_EQ(window.title(), "https://пример.bg - Kiv picture");
    EXPECT_EQ(window.frame(), kiv::toolkit::Frame::FixedToolWindow);
    EXPECT_EQ(window.placement(), kiv::toolkit::Placement::SystemChooses);
    EXPECT_FALSE(window.shown());
    EXPECT_FALSE(window.outer_width().has_value());
    EXPECT_FALSE(window.outer_height().has_value());
    // The client size equals the display slot's geometry checked in the next test, 1695 by 1815.
    EXPECT_EQ(window.client_width(), 1695);
    EXPECT_EQ(window.client_height(), 1815);
}

TEST(PicturesWindow, DisplaySlotIsTheOnlyVisibleControlAndHasABulgarianName) {
    const Kiv_Graphika window{kiv::content::built_in_content()};

    // The 32 controls are the Graphika slots together with the flag list Spis_graf, and the
    // display slot Graphika(0) comes first.
    ASSERT_EQ(window.controls().size(), 32u);
    EXPECT_EQ(window.controls().front(), &window.Graphika[0]);
    EXPECT_EQ(window.find("Graphika(0)"), &window.Graphika[0]);
    EXPECT_EQ(window.find("Graphika(30)"), &window.Graphika[30]);
    EXPECT_EQ(window.find("Spis_graf"), &window.Spis_graf);
    EXPECT_EQ(window.Graphika[0].geometry(), (Rect{0, 0, 1695, 1815}));
    EXPECT_EQ(window.Graphika[0].accessible_name(), "Увеличена картина");
    for (const auto* control : window.controls()) {
        SCOPED_TRACE(control->name());
        // Only the display slot is visible; every other control is storage only.
        EXPECT_EQ(control->visible(), control == &window.Graphika[0]);
        // What is never shown gets no native control either.
        EXPECT_EQ(control->storage_only(), control != &window.Graphika[0]);
    }
}

// Slot 7 is given a non-default size and slot 30 a picture, so the loop can tell copied design
// sizes and shared pictures apart from defaults.
TEST(PicturesWindow, StoreSharesTheContentsPicturesAndKeepsTheirDesignSizes) {
    TestContent content = kiv::test_support::picture_content();
    content.Graphika[7].width = 3000;
    content.Graphika[7].height = 2000;
    content.Graphika[30].picture = kiv::test_support::make_gradient(4, 4);
    const Kiv_Graphika window{content};

    // Slot 0 is skipped, because the display slot has its own geometry of 1695 by 1815.
    for (std::size_t k = 1; k < window.Graphika.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(window.Graphika[k].name(), "Graphika(" + std::to_string(k) + ")");
        EXPECT_EQ(window.Graphika[k].geometry().width, content.Graphika[k].width);
        EXPECT_EQ(window.Graphika[k].geometry().height, content.Graphika[k].height);
        // The same image, not a copy of it.
        EXPECT_EQ(window.Graphika[k].picture(), content.Graphika[k].picture);
    }
    EXPECT_EQ(window.Graphika[7].geometry().width, 3000);
    EXPECT_EQ(window.Graphika[7].geometry().height, 2000);
    EXPECT_NE(window.Graphika[3].picture(), nullptr);
    EXPECT_NE(window.Graphika[30].picture(), nullptr);
    EXPECT_EQ(window.Graphika[1].picture(), nullptr); // never given one: the blank picture
    // The display slot starts with no picture of its own.
    EXPECT_EQ(window.Graphika[0].picture(), nullptr);
}

TEST(PicturesWindow, FlagListHoldsTheLabelAndTheFlagsAsHiddenStorage) {
    const TestContent content = kiv::test_support::picture_content();
    const Kiv_Graphika window{content};

    // The window's flag list holds the same entries as the content's: a label at row 0, then one
    // flag per slot, with the test item's flag set to "1".
    EXPECT_EQ(window.Spis_graf.entries(), content.Spis_graf.entries());
    EXPECT_EQ(window.Spis_graf.text(0), "Utochnenie dali ima grafika - 30 br");
    EXPECT_EQ(window.Spis_graf.text(kiv::test_support::picture_item), "1");
    EXPECT_EQ(window.Spis_graf.geometry(), (Rect{3240, 480, 1695, 2055}));
    EXPECT_FALSE(window.Spis_graf.visible());
    EXPECT_TRUE(window.Spis_graf.storage_only());
    // Being storage only, the list starts with nothing selected.
    EXPECT_EQ(window.Spis_graf.selected(), -1);
}

TEST(BuiltInContentPictures, HasThirtyFourZeroFlagsAndNoPictures) {
    const TestContent& content = kiv::content::built_in_content();

    // 35 entries are the label row plus 34 flags. The loop below checks that each flag is "0".
    ASSERT_EQ(content.Spis_graf.count(), 35);
    EXPECT_EQ(content.Spis_graf.text(0), "Utochnenie dali ima grafika - 30 br");
    for (int k = 1; k < content.Spis_graf.count(); ++k)
        EXPECT_EQ(content.Spis_graf.text(k), "0") << "flag " << k;
    for (std::size_t k = 0; k < content.Graphika.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(content.Graphika[k].picture, nullptr);
        EXPECT_EQ(content.Graphika[k].width, 1695);
        EXPECT_EQ(content.Graphika[k].height, 1815);
    }
    EXPECT_EQ(content.address, "https://kiv.example.org");
}

} // namespace
