// A test file chooses how each phrase list of the main window is ordered:
// the alphabet, numbers by their size, or as written. The order holds from
// the start through recording and withdrawing.
#include "content/files/load_test_file.h"
#include "content/files/text_checks.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"
#include "support/test_picture_decoder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace kiv::content::files;
using kiv::run::Kiv;
using kiv::testing::Learner;
using Phrases = std::vector<std::string>;

// Pairs 1-3 and the phrases of both sides, written in this order; the left
// side are numbers, the right side words that end in numbers.
std::string test_file(const std::string& order_table) {
    return "title = \"Числа\"\n" + order_table +
           "[[pair]]\nleft = \"10\"\nright = \"глава 10\"\n"
           "[[pair]]\nleft = \"2\"\nright = \"Глава 2\"\n"
           "[[pair]]\nleft = \"100\"\nright = \"Увод\"\n"
           "[[pair]]\nleft = \"1\"\nright = \"глава 1\"\n";
}

struct OrderCase {
    const char* order_table;
    Phrases left;
    Phrases right;
};

class PhraseOrder : public ::testing::TestWithParam<OrderCase> {
protected:
    void SetUp() override { kiv::platform::set_collation_locale("bg"); }
    void TearDown() override { kiv::platform::set_collation_locale(""); }
};

TEST_P(PhraseOrder, ListsKeepTheChosenOrderThroughRecordingAndWithdrawing) {
    const OrderCase& c = GetParam();
    const MemoryFiles none;
    const kiv::test_support::TestPictureDecoder decoder;
    const LoadResult loaded = load_kiv_test(test_file(c.order_table), "числа.kiv", none, decoder);
    for (const auto& e : loaded.errors)
        ADD_FAILURE() << describe(e);
    ASSERT_TRUE(loaded.content);
    Kiv kiv(*loaded.content);
    EXPECT_EQ(kiv.Slowo[0].entries(), c.left);
    EXPECT_EQ(kiv.Slowo[1].entries(), c.right);
    EXPECT_EQ(kiv.Slowo[0].selected(), 0);
    EXPECT_EQ(kiv.Slowo[1].selected(), 0);

    // "2" with "Глава 2" and "100" with "глава 1" recorded, the first of
    // them withdrawn: both its phrases go back to their places.
    Learner learner(kiv);
    learner.record(2, 2);
    learner.record(3, 4);
    learner.pick_line(0);
    learner.press(1);
    EXPECT_EQ(kiv.Slowo[2].entries(), Phrases{"100 глава 1"});
    Phrases left = c.left;
    std::erase(left, "100");
    Phrases right = c.right;
    std::erase(right, "глава 1");
    EXPECT_EQ(kiv.Slowo[0].entries(), left);
    EXPECT_EQ(kiv.Slowo[1].entries(), right);
}

INSTANTIATE_TEST_SUITE_P(
    EachOrder, PhraseOrder,
    ::testing::Values(
        // Without [order], and with it spelt out: the alphabet.
        OrderCase{"", {"1", "10", "100", "2"}, {"глава 1", "глава 10", "Глава 2", "Увод"}},
        OrderCase{"[order]\nleft = \"alphabet\"\nright = \"alphabet\"\n",
                  {"1", "10", "100", "2"},
                  {"глава 1", "глава 10", "Глава 2", "Увод"}},
        OrderCase{"[order]\nleft = \"numbers\"\n",
                  {"1", "2", "10", "100"},
                  {"глава 1", "глава 10", "Глава 2", "Увод"}},
        OrderCase{"[order]\nleft = \"numbers\"\nright = \"numbers\"\n",
                  {"1", "2", "10", "100"},
                  {"глава 1", "Глава 2", "глава 10", "Увод"}},
        OrderCase{"[order]\nleft = \"as-written\"\nright = \"as-written\"\n",
                  {"10", "2", "100", "1"},
                  {"глава 10", "Глава 2", "Увод", "глава 1"}},
        OrderCase{"[order]\nright = \"as-written\"\n",
                  {"1", "10", "100", "2"},
                  {"глава 10", "Глава 2", "Увод", "глава 1"}}));

} // namespace
