/*
 * Tests recording and withdrawing phrase pairs in the main window Kiv through the Learner
 * fixture's record, pick, pick_line and press calls. Each check reads the window's lists directly:
 * Slowo(0) and Slowo(1) hold the left and right phrases, Slowo(2) the recorded lines, and dum_N
 * the numbers that run beside them. A Bulgarian collation locale is set before each test and
 * cleared after it, so the expected list orders follow collate. The cases cover the line text, the
 * "Остават" count, the rule that enables "Оцени" before each press, and which buttons are enabled
 * before and after evaluation.
 */
#include "platform/collation.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

using kiv::run::Kiv;
using kiv::testing::Learner;
using kiv::testing::row_of;

namespace {

class Pairs : public ::testing::Test {
protected:
    // The locale is reset to the empty one in TearDown, so later tests in the same process do not
    // start with Bulgarian collation.
    void SetUp() override { kiv::platform::set_collation_locale("bg"); }
    void TearDown() override { kiv::platform::set_collation_locale(""); }
};

// Reads the four Uprawl buttons in index order, so a whole button state can be compared in one
// EXPECT_EQ against an array such as {true, true, false, true}.
std::array<bool, 4> enabled(const Kiv& kiv) {
    return {kiv.Uprawl[0].enabled(), kiv.Uprawl[1].enabled(), kiv.Uprawl[2].enabled(),
            kiv.Uprawl[3].enabled()};
}

// True when each neighbouring pair of entries is in order under collate; equal neighbours also
// pass, because the comparator is a strict less-than.
bool is_sorted(const kiv::toolkit::ListBox& list) {
    return std::is_sorted(
        list.entries().begin(), list.entries().end(),
        [](const auto& a, const auto& b) { return kiv::platform::collate(a, b) < 0; });
}

} // namespace

TEST_F(Pairs, RecordingJoinsThePhrasesVerbatimAndCountsWhatRemains) {
    Kiv kiv;
    Learner learner(kiv);
    learner.record(6, 6);
    ASSERT_EQ(kiv.Slowo[2].count(), 1);
    // The line keeps both phrases exactly as written, with a double space between them.
    EXPECT_EQ(kiv.Slowo[2].text(0), "08 Март  Международен ден на жената");
    EXPECT_EQ(kiv.dum_N[2].text(0), "6");
    EXPECT_EQ(kiv.dum_N[3].text(0), "6");
    // row_of gives -1 because a recorded pair's phrases leave both phrase lists.
    EXPECT_EQ(row_of(kiv, 0, 6), -1);
    EXPECT_EQ(row_of(kiv, 1, 6), -1);
    EXPECT_EQ(kiv.Slowo[0].count(), 24);
    // For i below 2 this checks Slowo(i), and for i of 2 and 3 it checks dum_N(i - 2), so no
    // phrase or partner number stays selected.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(i < 2 ? kiv.Slowo[i].selected() : kiv.dum_N[i - 2].selected(), -1);
    EXPECT_EQ(kiv.Slowo[2].selected(), -1); // the new line is not selected
    // 24 is the 25 left phrases minus the one that was recorded.
    EXPECT_EQ(kiv.Ndapis.caption(), "Остават: 24");
}

TEST_F(Pairs, RecordingNeedsBothSelections) {
    Kiv kiv;
    Learner learner(kiv);
    learner.record(1, 2);
    learner.press(0); // right after a recording nothing is selected
    EXPECT_EQ(kiv.Slowo[2].count(), 1);
    learner.pick(0, 3); // only a left phrase
    learner.press(0);
    EXPECT_EQ(kiv.Slowo[2].count(), 1);
    EXPECT_EQ(kiv.Ndapis.caption(), "Остават: 24");
    learner.pick(1, 3);
    learner.press(0);
    // Only once both sides are picked does the press record: 2 lines, and 24 - 1 = 23 remaining.
    EXPECT_EQ(kiv.Slowo[2].count(), 2);
    EXPECT_EQ(kiv.Ndapis.caption(), "Остават: 23");
}

TEST_F(Pairs, EvaluateRuleIsAppliedBeforeEachPress) {
    Kiv kiv;
    Learner learner(kiv);
    for (int id = 1; id <= 18; ++id)
        learner.record(id, id);
    EXPECT_FALSE(kiv.Uprawl[2].enabled());
    learner.record(19, 19); // starts with 18 lines and 7 right phrases
    EXPECT_EQ(kiv.Slowo[2].count(), 19);
    EXPECT_FALSE(kiv.Uprawl[2].enabled());
    learner.press(0); // nothing selected, but the rule runs first
    EXPECT_EQ(kiv.Slowo[2].count(), 19);
    // The rule is applied at the start of a press, so the 19th recording leaves "Оцени" disabled
    // until the next press runs the rule.
    EXPECT_TRUE(kiv.Uprawl[2].enabled());
}

TEST_F(Pairs, RemainingCountIsTheShorterList) {
    const auto content = kiv::testing::cut_content(25, 20);
    Kiv kiv(content);
    Learner learner(kiv);
    learner.record(1, 1);
    // The caption shows 19, which follows the shorter list rather than the left list alone.
    EXPECT_EQ(kiv.Ndapis.caption(), "Остават: 19");
}

TEST_F(Pairs, WithdrawingTheSecondOfFourLines) {
    Kiv kiv;
    Learner learner(kiv);
    const int ids[4][2] = {{1, 1}, {2, 5}, {3, 3}, {4, 7}};
    for (const auto& p : ids)
        learner.record(p[0], p[1]);
    learner.pick(0, 10); // a phrase selected before stays selected
    learner.pick_line(1);
    const std::string third = kiv.Slowo[2].text(2);
    learner.press(1);
    // Withdrawing the selected second line leaves 3 lines, and the line after it moves up to index
    // 1 and takes the selection.
    ASSERT_EQ(kiv.Slowo[2].count(), 3);
    EXPECT_EQ(kiv.Slowo[2].selected(), 1);
    EXPECT_EQ(kiv.Slowo[2].text(1), third);
    EXPECT_EQ(kiv.Prowerka[1].text(), "ДА"); // the line 3-3 now selected
    EXPECT_EQ(kiv.Current_Item, 3);
    EXPECT_NE(row_of(kiv, 0, 2), -1);
    EXPECT_NE(row_of(kiv, 1, 5), -1);
    EXPECT_TRUE(is_sorted(kiv.Slowo[0]));
    EXPECT_TRUE(is_sorted(kiv.Slowo[1]));
    // dum_N(0) runs parallel to Slowo(0), so its text at the selected row shows that pair 10,
    // picked before the withdrawal, is still the left selection.
    EXPECT_EQ(kiv.dum_N[0].text(kiv.Slowo[0].selected()), "10");
    // 22 is 25 minus the three lines still recorded.
    EXPECT_EQ(kiv.Ndapis.caption(), "Остават: 22");
}

TEST_F(Pairs, WithdrawingTheLastAndTheOnlyLine) {
    Kiv kiv;
    Learner learner(kiv);
    learner.record(1, 2);
    learner.record(2, 1);
    learner.record(3, 3);
    learner.pick_line(2);
    learner.press(1);
    EXPECT_EQ(kiv.Slowo[2].count(), 2);
    // Withdrawing the last line moves the selection to the line that is now last, which pairs 2
    // with 1, so the indicator reads "НЕ".
    EXPECT_EQ(kiv.Slowo[2].selected(), 1); // the new last line
    EXPECT_EQ(kiv.Prowerka[1].text(), "НЕ");
    learner.press(1);
    learner.press(1);
    EXPECT_EQ(kiv.Slowo[2].count(), 0);
    EXPECT_EQ(kiv.Slowo[2].selected(), -1);
    // After all three lines are withdrawn, every phrase is back and the count returns to 25.
    EXPECT_EQ(kiv.Ndapis.caption(), "Остават: 25");
    learner.press(1); // nothing left to withdraw
    EXPECT_EQ(kiv.Slowo[0].count(), 25);
}

TEST_F(Pairs, ButtonStatesFromStartUpThroughReview) {
    Kiv kiv;
    Learner learner(kiv);
    using S = std::array<bool, 4>;
    // At start-up only "Оцени" (button 2) is disabled.
    EXPECT_EQ(enabled(kiv), (S{true, true, false, true}));
    learner.record(1, 1);
    EXPECT_EQ(enabled(kiv), (S{true, true, false, true}));
    learner.pick(0, 2);
    learner.pick(1, 2);
    learner.press(3); // an explanation before evaluation: once
    // After one explanation, button 3 stays disabled until evaluation.
    EXPECT_EQ(enabled(kiv), (S{true, true, false, false}));
    for (int id = 3; id <= 19; ++id)
        learner.record(id, id);
    EXPECT_EQ(enabled(kiv), (S{true, true, false, false}));
    learner.press(1); // no line selected: only the rule runs, now enabling "Оцени"
    EXPECT_EQ(enabled(kiv), (S{true, true, true, false}));
    learner.press(2);
    // After evaluation, recording, withdrawing and evaluating are disabled, and the explanation
    // button is enabled again for the review.
    EXPECT_EQ(enabled(kiv), (S{false, false, false, true}));
    learner.pick_line(3);
    learner.press(3);
    EXPECT_EQ(enabled(kiv), (S{false, false, false, true}));

    // Phrases are left, but nothing records or withdraws any more.
    learner.pick(0, 21);
    learner.pick(1, 22);
    learner.press(0);
    learner.press(1);
    learner.press(2);
    EXPECT_EQ(kiv.Slowo[2].count(), 19);
    // 6 is what is left of the 25 left phrases after 19 recorded lines.
    EXPECT_EQ(kiv.Slowo[0].count(), 6);
    EXPECT_EQ(kiv.Ndapis.caption(), "Верни: 76%");
}
