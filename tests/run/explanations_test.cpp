/*
 * Drives the explanation button, Uprawl[3], through the Learner helper and checks the text it
 * writes into Prowerka[0]. Before evaluation, a press records the selected pair and explains the
 * left phrase's own partner, and the button then stays disabled until evaluation. After evaluation
 * it explains the selected line with its correct partner and stays usable. Each test runs under
 * the "bg" collation locale.
 */
#include "platform/collation.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"

#include <gtest/gtest.h>

using kiv::run::Kiv;
using kiv::testing::Learner;

namespace {

class Explanations : public ::testing::Test {
protected:
    void SetUp() override { kiv::platform::set_collation_locale("bg"); }
    // Resetting to "" keeps the locale from reaching later tests.
    void TearDown() override { kiv::platform::set_collation_locale(""); }
};

// The box text starts with a line break, and phrases sit in plain quotes with no escaping, so a
// phrase's own quotes show as they are.
std::string sentence(const std::string& left, const std::string& right) {
    return "\r\n\"" + left + "\" е във връзка с \"" + right + "\"";
}

} // namespace

TEST_F(Explanations, BeforeEvaluationRecordsThePairThenExplainsTheLeftPhraseOnce) {
    Kiv kiv;
    Learner learner(kiv);
    learner.pick(0, 6);
    learner.pick(1, 9); // the learner's choice is not what is explained
    learner.press(3);
    ASSERT_EQ(kiv.Slowo[2].count(), 1);
    EXPECT_EQ(kiv.dum_N[2].text(0), "6");
    EXPECT_EQ(kiv.dum_N[3].text(0), "9");
    EXPECT_EQ(kiv.Ndapis.caption(), "Остават: 24");
    // Item 6's own partner is named, not the right phrase of item 9 that was recorded with it.
    EXPECT_EQ(kiv.Prowerka[0].text(), sentence("08 Март ", "Международен ден на жената"));
    EXPECT_FALSE(kiv.Uprawl[3].enabled());
    learner.pick(0, 7);
    learner.pick(1, 7);
    learner.press(3); // disabled until evaluation
    EXPECT_EQ(kiv.Slowo[2].count(), 1);
}

TEST_F(Explanations, PhraseWithItsOwnQuotesIsKeptVerbatim) {
    Kiv kiv;
    Learner learner(kiv);
    learner.pick(0, 1);
    learner.pick(1, 1);
    learner.press(3);
    EXPECT_EQ(kiv.Prowerka[0].text(),
              "\r\n\"11 Януари\" е във връзка с \"Международен ден на думата \"Благодаря\"  \"");
}

TEST_F(Explanations, OnlyALeftPhraseSelectedExplainsNothing) {
    Kiv kiv;
    Learner learner(kiv);
    learner.record(2, 2);
    learner.pick(0, 5);
    const std::string before = kiv.Prowerka[0].text();
    learner.press(3);
    EXPECT_EQ(kiv.Prowerka[0].text(), before);
    EXPECT_EQ(kiv.Slowo[2].count(), 1);
    EXPECT_TRUE(kiv.Uprawl[3].enabled());
}

TEST_F(Explanations, AfterEvaluationAWrongLineIsExplainedWithTheCorrectPartner) {
    Kiv kiv;
    Learner learner(kiv);
    learner.record(4, 5);
    learner.record(5, 4);
    kiv.Uprawl_Click(2);
    learner.pick_line(1);
    EXPECT_EQ(kiv.Prowerka[1].text(), "НЕ");
    for (int times = 0; times < 2; ++times) {
        learner.press(3);
        EXPECT_EQ(kiv.Prowerka[0].text(),
                  sentence("21 Февруари ", "Международен ден на майчиния език"));
        EXPECT_TRUE(kiv.Uprawl[3].enabled());
        EXPECT_FALSE(kiv.Uprawl[2].enabled());
    }
    // Selecting a line empties the box again.
    learner.pick_line(0);
    EXPECT_EQ(kiv.Prowerka[0].text(), "");
}

TEST_F(Explanations, FlaggedItemShowsItsExplanationLines) {
    auto content = kiv::content::built_in_content();
    kiv::testing::set_explanation_flag(content, 7, "1");
    Kiv kiv(content);
    Learner learner(kiv);
    learner.pick(0, 7);
    learner.pick(1, 7);
    learner.press(3);
    // A positive flag appends the item's explanation lines after the sentence, each after its own
    // line break: here "Otgowor 7" and nineteen lines of "7".
    std::string expected =
        sentence("14 Март ", "Международен ден на числото Пи ") + "\r\nOtgowor 7";
    for (int i = 0; i < 19; ++i)
        expected += "\r\n7";
    EXPECT_EQ(kiv.Prowerka[0].text(), expected);
}

TEST_F(Explanations, UnusualContentsExplainWithoutFailing) {
    // A left phrase without a partner, and a positive flag for an item that
    // has no explanation lines: the sentence alone, nothing read out of range.
    auto content = kiv::testing::generated_content(35, 20);
    kiv::testing::set_explanation_flag(content, 31, "2");
    Kiv kiv(content);
    Learner learner(kiv);
    learner.pick(0, 31);
    learner.pick(1, 3);
    learner.press(3);
    // The chosen right phrase 3 plays no part in the text, yet the pair is still recorded as one
    // line.
    EXPECT_EQ(kiv.Prowerka[0].text(), sentence("Ляво 31", ""));
    EXPECT_EQ(kiv.Slowo[2].count(), 1);
}
