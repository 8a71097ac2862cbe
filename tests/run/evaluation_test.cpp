#include "platform/collation.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"

#include <gtest/gtest.h>
#include <memory>

using kiv::run::Kiv;
using kiv::testing::Learner;

namespace {

struct GradeCase {
    int left, right; // phrases in the content
    int correct;     // lines whose ids agree
    int wrong;       // lines whose ids differ
    const char* caption;
};

void PrintTo(const GradeCase& c, std::ostream* os) {
    *os << c.left << "x" << c.right << " with " << c.correct << " right and " << c.wrong
        << " wrong";
}

class Grades : public ::testing::TestWithParam<GradeCase> {};

} // namespace

// Missing combinations count as wrong; halves go to the even neighbour.
TEST_P(Grades, PercentageOfAllCorrectCombinations) {
    const auto& c = GetParam();
    const auto content = kiv::testing::generated_content(c.left, c.right);
    Kiv kiv(content);
    Learner learner(kiv);
    int id = 1;
    for (int i = 0; i < c.correct; ++i, ++id)
        learner.record(id, id);
    // Wrong lines pair neighbours crosswise: (id, id+1) and (id+1, id).
    for (int i = 0; i < c.wrong; i += 2, id += 2) {
        learner.record(id, id + 1);
        if (i + 1 < c.wrong)
            learner.record(id + 1, id);
    }
    ASSERT_EQ(kiv.Slowo[2].count(), c.correct + c.wrong);
    // The handler itself: the button may well be disabled by the rule here.
    kiv.Uprawl_Click(2);
    EXPECT_EQ(kiv.Ndapis.caption(), c.caption);
    EXPECT_EQ(kiv.Correct_Count, c.correct);
    EXPECT_TRUE(kiv::testing::invariants_hold(kiv));
}

INSTANTIATE_TEST_SUITE_P(
    Evaluation, Grades,
    ::testing::Values(GradeCase{25, 25, 25, 0, "Верни: 100%"},
                      GradeCase{25, 25, 10, 0, "Верни: 40%"},
                      GradeCase{25, 25, 19, 6, "Верни: 76%"}, GradeCase{25, 25, 0, 24, "Верни: 0%"},
                      GradeCase{8, 8, 1, 0, "Верни: 12%"}, GradeCase{8, 8, 3, 0, "Верни: 38%"},
                      GradeCase{8, 8, 5, 0, "Верни: 62%"}, GradeCase{8, 8, 7, 0, "Верни: 88%"},
                      GradeCase{3, 3, 1, 0, "Верни: 33%"}, GradeCase{3, 3, 2, 0, "Верни: 67%"},
                      GradeCase{20, 25, 20, 0, "Верни: 100%"},
                      GradeCase{25, 20, 18, 2, "Верни: 90%"}));

namespace {
class Evaluation : public ::testing::Test {
protected:
    void SetUp() override { kiv::platform::set_collation_locale("bg"); }
    void TearDown() override { kiv::platform::set_collation_locale(""); }
};
} // namespace

TEST_F(Evaluation, EmptyAnswerListIsRefused) {
    const auto content = kiv::testing::cut_content(25, 25);
    Kiv kiv(content);
    kiv.Uprawl_Click(2);
    EXPECT_EQ(kiv.Ndapis.caption(), "Оставащи:");
    EXPECT_TRUE(kiv.Uprawl[0].enabled());
    EXPECT_FALSE(kiv.Prowerka[1].visible());
}

TEST_F(Evaluation, ReviewStartsOnLineZeroWhateverWasSelected) {
    Kiv kiv;
    Learner learner(kiv);
    for (int id = 1; id <= 19; ++id)
        learner.record(id, id == 1 ? 2 : (id == 2 ? 1 : id)); // lines 0 and 1 wrong
    learner.press(0); // nothing selected: the rule enables "Оцени"
    learner.pick_line(2);
    kiv.Prowerka[0].set_text("обяснение");
    auto runs = std::make_shared<int>(0);
    auto handler = kiv.Slowo[2].on_click;
    kiv.Slowo[2].on_click = [runs, handler] {
        ++*runs;
        handler();
    };
    learner.press(2);
    EXPECT_EQ(kiv.Ndapis.caption(), "Верни: 68%");
    EXPECT_EQ(kiv.Slowo[2].selected(), 0);
    EXPECT_EQ(kiv.Prowerka[1].text(), "НЕ");
    EXPECT_EQ(kiv.Prowerka[1].background(), 255u);
    EXPECT_TRUE(kiv.Prowerka[1].visible());
    EXPECT_EQ(kiv.Prowerka[0].text(), "");
    EXPECT_EQ(kiv.Current_Item, 1);
    EXPECT_EQ(*runs, 1); // the selection's run; the direct call is not a list event
    // Walking the lines shows each one's state.
    learner.pick_line(2);
    EXPECT_EQ(kiv.Prowerka[1].text(), "ДА");
    EXPECT_EQ(kiv.Prowerka[1].background(), 65280u);
}
