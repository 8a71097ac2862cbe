// A test read from a file runs as the built-in one does; one answer offered
// to several phrases, phrases without partner on both sides, and more items
// than the built-in test has.
#include "content/files/load_test_file.h"
#include "content/files/text_checks.h"
#include "content/grade.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "run/pictures_window.h"
#include "support/kiv_fixture.h"
#include "support/test_picture_decoder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace kiv::content::files;
using kiv::run::Kiv;
using kiv::testing::Learner;

kiv::content::TestContent load_or_fail(const std::string& toml, const MemoryFiles& files = {}) {
    const kiv::test_support::TestPictureDecoder decoder;
    LoadResult r = load_kiv_test(toml, "test.kiv", files, decoder);
    for (const auto& e : r.errors)
        ADD_FAILURE() << describe(e);
    return r.content.value_or(kiv::content::TestContent{});
}

kiv::content::TestContent sample(const char* name) {
    const kiv::test_support::TestPictureDecoder decoder;
    LoadResult r = load_test_file(std::string(KIV_SOURCE_DIR) + "/examples/" + name, decoder);
    for (const auto& e : r.errors)
        ADD_FAILURE() << describe(e);
    return r.content.value_or(kiv::content::TestContent{});
}

std::string sentence(const std::string& left, const std::string& right) {
    return "\r\n\"" + left + "\" е във връзка с \"" + right + "\"";
}

class TestFromFile : public ::testing::Test {
protected:
    void SetUp() override { kiv::platform::set_collation_locale("bg"); }
    void TearDown() override { kiv::platform::set_collation_locale(""); }
};

TEST_F(TestFromFile, OneAnswerIsOfferedOncePerLeftPhraseAndRightForEach) {
    // котка 1, бягам 2, зелен 3, река 4, пиша 5, весел 6; "съществително" is
    // right phrase 1 and 4, "глагол" 2 and 5, "прилагателно" 3 and 6,
    // "наречие" 7 belongs to no word.
    const auto content = sample("chasti-na-rechta.kiv");
    Kiv kiv(content);
    EXPECT_EQ(kiv.Nastroiki.text(0), "6");
    const std::vector<std::string> offered = kiv.Slowo[1].entries();
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "съществително"), 2);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "наречие"), 1);
    ASSERT_EQ(offered.size(), 7u);

    Learner learner(kiv);
    // Each word takes the copy of its answer that stands beside the other
    // word's id: still right, since it reads the same.
    learner.record(4, 1);
    learner.record(1, 4);
    learner.record(2, 5);
    learner.record(5, 2);
    learner.record(3, 6);
    learner.record(6, 3);
    kiv.Uprawl_Click(2); // the handler itself: the rule may keep the button disabled
    EXPECT_EQ(kiv.Ndapis.caption(), "Верни: 100%");
    for (int line = 0; line < 6; ++line) {
        learner.pick_line(line);
        EXPECT_EQ(kiv.Prowerka[1].text(), "ДА") << kiv.Slowo[2].text(line);
    }
    learner.pick_line(0);
    learner.press(3);
    EXPECT_EQ(kiv.Prowerka[0].text(), sentence("река", "съществително"));
}

TEST_F(TestFromFile, AnswerOfAnotherKindOrTheDistractorIsWrong) {
    const auto content = sample("chasti-na-rechta.kiv");
    Kiv kiv(content);
    Learner learner(kiv);
    learner.record(1, 2); // котка: глагол
    learner.record(2, 7); // бягам: наречие
    learner.record(3, 6); // зелен: прилагателно, the other copy
    learner.record(4, 1); // река: съществително
    kiv.Uprawl_Click(2);  // the handler itself: the rule may keep the button disabled
    EXPECT_EQ(kiv.Ndapis.caption(), "Верни: 33%"); // 2 of 6
    const char* const expected[] = {"НЕ", "НЕ", "ДА", "ДА"};
    for (int line = 0; line < 4; ++line) {
        learner.pick_line(line);
        EXPECT_EQ(kiv.Prowerka[1].text(), expected[line]) << line;
    }
}

TEST_F(TestFromFile, WithdrawingARepeatedAnswerPutsOneCopyBack) {
    const auto content = sample("chasti-na-rechta.kiv");
    Kiv kiv(content);
    Learner learner(kiv);
    learner.record(4, 1);
    learner.record(1, 4);
    learner.pick_line(0);
    learner.press(1);
    const std::vector<std::string> offered = kiv.Slowo[1].entries();
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "съществително"), 1);
    learner.record(4, 1); // the id that came back is offered again
    EXPECT_EQ(kiv.Slowo[1].count(), 5);
}

TEST_F(TestFromFile, PhrasesWithoutPartnerOnBothSidesAreNoPair) {
    const auto content = load_or_fail("title = \"t\"\nleft_only = [\"c\"]\n"
                                      "right_only = [\"C\"]\n"
                                      "[[pair]]\nleft = \"a\"\nright = \"A\"\n"
                                      "[[pair]]\nleft = \"b\"\nright = \"B\"\n");
    EXPECT_EQ(content.correct_combinations(), 2);
    Kiv kiv(content);
    EXPECT_EQ(kiv.Nastroiki.text(0), "2");
    Learner learner(kiv);
    learner.record(3, 3); // c with C: both without partner, not a pair
    learner.record(1, 1);
    kiv.Uprawl_Click(2); // the handler itself: the rule may keep the button disabled
    EXPECT_EQ(kiv.Ndapis.caption(), "Верни: 50%");
    learner.pick_line(0);
    EXPECT_EQ(kiv.Prowerka[1].text(), "НЕ");
    learner.press(3);
    // A left phrase without partner is explained with an empty partner.
    EXPECT_EQ(kiv.Prowerka[0].text(), sentence("c", ""));
}

TEST_F(TestFromFile, ContentWithoutPairCountKeepsTheShorterListRule) {
    kiv::content::TestContent c = kiv::testing::cut_content(20, 25);
    EXPECT_EQ(c.correct_combinations(), 20);
    EXPECT_EQ(kiv::content::partner_text(c, 21), "");
    EXPECT_TRUE(kiv::content::is_right_line(c, {7, 7}));
    EXPECT_FALSE(kiv::content::is_right_line(c, {7, 8}));
    EXPECT_FALSE(kiv::content::is_right_line(c, {21, 21}));
    c.pair_count = 99; // never more than the shorter list
    EXPECT_EQ(c.correct_combinations(), 20);
}

TEST_F(TestFromFile, ItemsBeyondThirtyHaveExplanationsAndPictures) {
    std::string toml = "title = \"t\"\n";
    for (int k = 1; k <= 40; ++k) {
        toml += "[[pair]]\nleft = \"Л" + std::to_string(k) + "\"\nright = \"Д" + std::to_string(k) +
                "\"\n";
        if (k == 35)
            toml += "explanation = [\"първи ред\", \"втори ред\"]\npicture = \"p.tpic\"\n";
    }
    MemoryFiles files;
    files.add("p.tpic", kiv::test_support::tpic(7, 5));
    const auto content = load_or_fail(toml, files);
    ASSERT_EQ(content.Otgowor.size(), 41u);
    ASSERT_EQ(content.Graphika.size(), 41u);
    EXPECT_EQ(content.Graphika[35].width, 7 * 15);
    EXPECT_EQ(content.Graphika[35].height, 5 * 15);
    EXPECT_EQ(content.Spis_graf.text(35), "1");
    EXPECT_EQ(content.Spis_graf.text(34), "0");
    EXPECT_EQ(content.Otgowor[0].text(35), "1");

    Kiv kiv(content);
    Learner learner(kiv);
    learner.pick(0, 35);
    EXPECT_EQ(kiv.Grafika[0].picture(), content.Graphika[35].picture);
    ASSERT_NE(kiv.pictures_window(), nullptr);
    EXPECT_EQ(kiv.pictures_window()->slot_count(), 40);
    kiv.Grafika[0].click_by_user();
    EXPECT_TRUE(kiv.pictures_window()->shown());
    EXPECT_EQ(kiv.pictures_window()->Graphika[0].geometry().width, 105);
    learner.pick(1, 35);
    learner.press(3);
    EXPECT_EQ(kiv.Prowerka[0].text(), sentence("Л35", "Д35") + "\r\nпърви ред\r\nвтори ред");
}

TEST_F(TestFromFile, BuiltInTestKeepsThirtySlotsAndLists) {
    const auto& c = kiv::content::built_in_content();
    EXPECT_EQ(c.Otgowor.size(), 31u);
    EXPECT_EQ(c.Graphika.size(), 31u);
    EXPECT_FALSE(c.pair_count && *c.pair_count != 25);
    EXPECT_EQ(c.Spis_graf.count(), 35);
    Kiv kiv;
    kiv.pictures();
    EXPECT_EQ(kiv.pictures_window()->slot_count(), 30);
    EXPECT_EQ(kiv.pictures_window()->title(), c.address + " - Kiv picture");
    // Its pictures would be shown as designed, cut off at the area's edges.
    EXPECT_FALSE(c.fit_pictures);
}

// A file from disk is a teacher's test: its pictures show whole in the
// picture area and the enlarged view.
TEST_F(TestFromFile, FileFromDiskShowsItsPicturesWhole) {
    const auto content = sample("chasti-na-rechta.kiv");
    EXPECT_TRUE(content.fit_pictures);
    Kiv kiv{content};
    EXPECT_EQ(kiv.Grafika[0].fit(), kiv::toolkit::PictureFit::Shrink);
    EXPECT_EQ(kiv.pictures().Graphika[0].fit(), kiv::toolkit::PictureFit::Shrink);
}

TEST_F(TestFromFile, OnePictureFileForTwoItemsIsDecodedOnce) {
    MemoryFiles files;
    files.add("same.tpic", kiv::test_support::tpic(3, 3));
    const auto c =
        load_or_fail("title = \"t\"\n"
                     "[[pair]]\nleft = \"a\"\nright = \"A\"\npicture = \"same.tpic\"\n"
                     "[[pair]]\nleft = \"b\"\nright = \"B\"\npicture = \"./same.tpic\"\n",
                     files);
    ASSERT_NE(c.Graphika[1].picture, nullptr);
    EXPECT_EQ(c.Graphika[1].picture, c.Graphika[2].picture);
}

} // namespace
