/*
 * Tests that picking rows in Kiv's lists keeps each visible phrase list (Slowo) and its hidden id
 * list (dum_N) on the same row, that Current_Item follows only the left side's id, and that
 * picking an answer line shows its verdict and empties the explanation box. Each test builds its
 * own Kiv under a fixture that sets the "bg" collation locale before it and resets it after, since
 * the lists' order depends on it. count_runs wraps a list's click handler so a test can count how
 * often a selection change fires it.
 */
#include "platform/collation.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"

#include <gtest/gtest.h>

using kiv::run::Kiv;
using kiv::testing::Learner;
using kiv::testing::row_of;

namespace {

class Selection : public ::testing::Test {
protected:
    // The locale must be set before Kiv is built, because the phrase lists are sorted as Kiv loads
    // them.
    void SetUp() override { kiv::platform::set_collation_locale("bg"); }
    void TearDown() override { kiv::platform::set_collation_locale(""); }
};

// Counts the runs of a list's handler without changing what it does.
int* count_runs(kiv::toolkit::ListBox& list) {
    // The counter lives in a shared_ptr owned by the wrapping lambda, so the returned raw pointer
    // stays valid for as long as the list keeps that handler.
    auto counter = std::make_shared<int>(0);
    // The old handler is copied and called after the count, so Kiv's own echo between the paired
    // lists still happens exactly as before.
    auto handler = list.on_click;
    list.on_click = [counter, handler] {
        ++*counter;
        handler();
    };
    return counter.get(); // kept alive by the handler
}

} // namespace

TEST_F(Selection, LeftPhraseSetsTheCurrentItemAndRightPhraseLeavesIt) {
    Kiv kiv;
    Learner learner(kiv);
    learner.pick(0, 4);
    // After picking the left list's row 4, Current_Item is 4, the value the Learner was given.
    EXPECT_EQ(kiv.Current_Item, 4);
    EXPECT_EQ(kiv.dum_N[0].selected(), kiv.Slowo[0].selected());
    learner.pick(1, 9);
    // Picking on the right side leaves Current_Item at the left side's value, while dum_N[1]
    // follows Slowo[1] to the row whose id text is "9".
    EXPECT_EQ(kiv.Current_Item, 4);
    EXPECT_EQ(kiv.dum_N[1].selected(), kiv.Slowo[1].selected());
    EXPECT_EQ(kiv.dum_N[1].text(kiv.dum_N[1].selected()), "9");
}

TEST_F(Selection, ProgrammaticSelectionRunsOneEchoAndSameIndexRunsNothing) {
    Kiv kiv;
    int* slowo_runs = count_runs(kiv.Slowo[0]);
    int* dum_runs = count_runs(kiv.dum_N[0]);
    // Setting the index a list already has fires neither handler, so the echo between the two
    // lists stops once both agree.
    kiv.Slowo[0].set_selected(kiv.Slowo[0].selected());
    EXPECT_EQ(*slowo_runs, 0);
    EXPECT_EQ(*dum_runs, 0);
    // One new index gives exactly one run on each side: Slowo[0] moves dum_N[0], whose echo back
    // to the same index runs nothing.
    kiv.Slowo[0].set_selected(5);
    EXPECT_EQ(*slowo_runs, 1);
    EXPECT_EQ(*dum_runs, 1);
    EXPECT_EQ(kiv.dum_N[0].selected(), 5);
    // The hidden list drives the visible one the same way.
    kiv.dum_N[0].set_selected(7);
    EXPECT_EQ(*dum_runs, 2);
    EXPECT_EQ(*slowo_runs, 2);
    EXPECT_EQ(kiv.Slowo[0].selected(), 7);
    // Current_Item is read from the id text on the hidden list's selected row.
    EXPECT_EQ(kiv.Current_Item, std::stoi(kiv.dum_N[0].text(7)));
}

TEST_F(Selection, AnswerLineShowsCorrectOrWrongAndEmptiesTheExplanationBox) {
    Kiv kiv;
    Learner learner(kiv);
    learner.record(12, 12);
    learner.record(12 + 1, 3);
    struct Case {
        int row;
        const char* text;
        kiv::base::Colour colour;
        int item;
    };
    for (const Case c :
         {Case{0, "ДА", 65280, 12}, Case{1, "НЕ", 255, 13}, Case{0, "ДА", 65280, 12}}) {
        kiv.Prowerka[0].set_text("обяснение");
        learner.pick_line(c.row);
        EXPECT_EQ(kiv.Prowerka[1].text(), c.text);
        EXPECT_EQ(kiv.Prowerka[1].background(), c.colour);
        EXPECT_EQ(kiv.Prowerka[0].text(), "");
        EXPECT_EQ(kiv.Current_Item, c.item);
        EXPECT_EQ(kiv.dum_N[2].selected(), c.row);
        // Before evaluation the indicator stays hidden.
        EXPECT_FALSE(kiv.Prowerka[1].visible());
    }
}

TEST_F(Selection, OtherHiddenListsChangeNothingVisible) {
    Kiv kiv;
    Learner learner(kiv);
    learner.record(1, 1);
    const auto before_item = kiv.Current_Item;
    const auto before_text = kiv.Prowerka[0].text();
    const int s0 = kiv.Slowo[0].selected(), s1 = kiv.Slowo[1].selected(),
              s2 = kiv.Slowo[2].selected();
    // Lists from index 2 up are pure storage; moving them must not reach the visible lists, the
    // item or the explanation box.
    for (std::size_t i = 2; i < kiv.dum_N.size(); ++i)
        kiv.dum_N[i].set_selected(0);
    EXPECT_EQ(kiv.Current_Item, before_item);
    EXPECT_EQ(kiv.Prowerka[0].text(), before_text);
    EXPECT_EQ(kiv.Slowo[0].selected(), s0);
    EXPECT_EQ(kiv.Slowo[1].selected(), s1);
    EXPECT_EQ(kiv.Slowo[2].selected(), s2);
}
