// The learner's answers as a value: what a record of the attempt is made of,
// when the test is graded and when it is left.
#include "run/kiv.h"
#include "support/kiv_fixture.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using kiv::run::Kiv;
using kiv::testing::Learner;

namespace {

// Recording 1-2, 3-3 and 2-1, then withdrawing the line at row 1 (the 3-3 one), leaves the other
// two in the order recorded. A Kiv alone gives an empty learner name, and shown is no earlier than
// the moment before construction.
TEST(Attempt, HoldsTheRecordedLinesAsPhrasesWithoutTheWithdrawnOne) {
    const auto content = kiv::testing::generated_content(4, 4);
    const auto before = std::chrono::system_clock::now();
    Kiv kiv(content);
    Learner learner(kiv);
    learner.record(1, 2);
    learner.record(3, 3);
    learner.record(2, 1);
    learner.pick_line(1);
    learner.press(1); // "Върни" takes back 3 - 3
    const kiv::results::Attempt a = kiv.attempt();
    ASSERT_EQ(a.lines.size(), 2u);
    EXPECT_EQ(a.lines[0].left, "Ляво 1");
    EXPECT_EQ(a.lines[0].right, "Дясно 2");
    EXPECT_EQ(a.lines[1].left, "Ляво 2");
    EXPECT_EQ(a.lines[1].right, "Дясно 1");
    EXPECT_FALSE(a.finished);
    EXPECT_TRUE(a.learner.name.empty());
    EXPECT_GE(a.shown, before);
    EXPECT_GE(a.ended, a.shown);
}

TEST(Attempt, GradingHandsItOverBeforeTheGradeShows) {
    const auto content = kiv::testing::generated_content(2, 2);
    Kiv kiv(content);
    std::optional<kiv::results::Attempt> handed;
    std::function<void()> show_grade;
    std::string caption_when_handed;
    // on_graded gets the finished attempt and a callback that shows the grade. Until that callback
    // runs, no "Верни" caption appears, though graded() is already true.
    kiv.on_graded = [&](const kiv::results::Attempt& a, std::function<void()> show) {
        handed = a;
        caption_when_handed = kiv.Ndapis.caption();
        show_grade = std::move(show);
    };
    Learner learner(kiv);
    learner.record(1, 1);
    learner.record(2, 2);
    // "Избрах" with nothing chosen re-reads the counts for "Оцени".
    learner.press(0);
    learner.press(2);
    ASSERT_TRUE(handed);
    EXPECT_TRUE(handed->finished);
    EXPECT_TRUE(kiv.graded());
    EXPECT_EQ(caption_when_handed.find("Верни"), std::string::npos);
    EXPECT_EQ(kiv.Ndapis.caption().find("Верни"), std::string::npos);
    ASSERT_TRUE(show_grade);
    show_grade();
    // Both lines match, so the callback shows 100% and makes Prowerka[1] visible.
    EXPECT_NE(kiv.Ndapis.caption().find("Верни: 100%"), std::string::npos) << kiv.Ndapis.caption();
    EXPECT_TRUE(kiv.Prowerka[1].visible());
}

} // namespace
