// The one grading: the window and the teacher's re-grading both use it.

#include "content/grade.h"

#include <gtest/gtest.h>

namespace {

using kiv::content::grade;
using kiv::content::grade_percent;
using kiv::content::LineIds;
using kiv::content::TestContent;

// Builds a test whose left and right lists pair by position, so left phrase k is partnered with
// right phrase k; ids in the tests below count from 1.
TestContent content_of(std::vector<std::string> left, std::vector<std::string> right) {
    TestContent c;
    c.Danni[0] = kiv::content::TextList(std::move(left));
    c.Danni[1] = kiv::content::TextList(std::move(right));
    return c;
}

// Halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38. A
// zero denominator gives 0, whatever is right.
TEST(Grade, PercentRoundsHalvesToEvenAndNothingToGradeIsZero) {
    struct Case {
        int right, denominator, percent;
    };
    const Case cases[] = {{1, 8, 12},    {3, 8, 38}, {5, 8, 62},   {7, 8, 88},
                          {1, 3, 33},    {2, 3, 67}, {19, 25, 76}, {10, 25, 40},
                          {25, 25, 100}, {0, 25, 0}, {0, 0, 0},    {3, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(grade_percent(c.right, c.denominator), c.percent)
            << c.right << " of " << c.denominator;
}

TEST(Grade, CountsRightLinesOfTheShorterListAndNothingForWrongOnes) {
    const TestContent c = content_of({"a", "b", "c", "d"}, {"1", "2", "3", "4", "5", "6"});
    // Only {1,1} and {4,4} join partners. {0,0} and {9,9} name no phrase and count for nothing, so
    // 2 of 4, the shorter list's length, gives 50.
    const std::vector<LineIds> lines{{1, 1}, {2, 3}, {3, 2}, {4, 4}, {0, 0}, {9, 9}};
    const auto g = grade(c, lines);
    EXPECT_EQ(g.right_lines, 2);
    EXPECT_EQ(g.denominator, 4);
    EXPECT_EQ(g.percent, 50);
}

TEST(Grade, ASharedAnswerIsRightForEveryLeftPhraseThatHasItsText) {
    // Two left phrases share the answer "глагол": the second copy is as good.
    const TestContent c =
        content_of({"тичам", "пея", "котка"}, {"глагол", "глагол", "съществително"});
    // Answers 1→2 and 2→1 both read "глагол", the text of each one's partner, so both count; 3→1
    // does not.
    const std::vector<LineIds> lines{{1, 2}, {2, 1}, {3, 1}};
    const auto g = grade(c, lines);
    EXPECT_EQ(g.right_lines, 2);
    EXPECT_TRUE(kiv::content::is_right_text(c, 2, "глагол"));
    EXPECT_FALSE(kiv::content::is_right_text(c, 3, "глагол"));
}

TEST(Grade, PairCountLimitsTheCombinations) {
    TestContent c = content_of({"a", "b", "c"}, {"1", "2", "3"});
    // Only the first two pairs count: left "c" has no partner, so its line is not graded and its
    // partner text is empty.
    c.pair_count = 2;
    const std::vector<LineIds> lines{{1, 1}, {2, 2}, {3, 3}};
    const auto g = grade(c, lines);
    EXPECT_EQ(g.right_lines, 2);
    EXPECT_EQ(g.denominator, 2);
    EXPECT_EQ(g.percent, 100);
    EXPECT_EQ(kiv::content::partner_text(c, 3), "");
}

} // namespace
