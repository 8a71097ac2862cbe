/*
 * Tests what Kiv shows right after construction: the title and layout taken from the content's
 * settings list, the design state when the load step is skipped, each control's caption, colour,
 * tooltip and accessible name, the id lists and the number of correct combinations, the collation
 * order of the phrase lists, the first selection, and the Exit and Color menu entries. Each test
 * builds a fresh Kiv under a fixture that sets the "bg" collation locale first, so sorted lists
 * come out in one order on every run.
 */
#include "content/numbers.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using kiv::run::Kiv;
using kiv::run::LoadStep;

namespace {

class StartUp : public ::testing::Test {
protected:
    void SetUp() override { kiv::platform::set_collation_locale("bg"); }
    void TearDown() override { kiv::platform::set_collation_locale(""); }
};

// Both ends are included, so numbers(1, 3) gives "1", "2", "3"; from greater than to gives an
// empty vector.
std::vector<std::string> numbers(int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i)
        v.push_back(std::to_string(i));
    return v;
}

} // namespace

TEST_F(StartUp, TitleAndLayoutComeFromTheSettingsList) {
    Kiv kiv;
    // The title is row 0 of the content's Danni[3] list, and the sizes below are the ones the load
    // step sets, not the design sizes checked in the next test.
    EXPECT_EQ(kiv.title(), kiv.content().Danni[3].text(0));
    EXPECT_EQ(kiv.outer_width(), 11250);
    EXPECT_EQ(kiv.client_width(), 11865);
    EXPECT_EQ(kiv.client_height(), 7005);
    EXPECT_EQ(kiv.Slowo[0].geometry(), (kiv::base::Rect{120, 480, 3135, 2055}));
    EXPECT_EQ(kiv.Slowo[1].geometry(), (kiv::base::Rect{3360, 480, 7175, 2055}));
    EXPECT_EQ(kiv.Prowerka[0].text(), kiv.content().Ukazanie);
    EXPECT_EQ(kiv.Correct_Count, 0);
}

TEST_F(StartUp, DesignStateBeforeTheLoadStep) {
    // LoadStep::Skip stops construction before loading, so the controls keep their design values:
    // a title of 29 spaces, other list geometry, placeholder rows in dum_N[6] and Cweta[0].
    Kiv kiv(kiv::content::built_in_content(), LoadStep::Skip);
    EXPECT_EQ(kiv.title(), std::string(29, ' '));
    EXPECT_EQ(kiv.Slowo[0].geometry(), (kiv::base::Rect{240, 480, 6105, 2055}));
    EXPECT_EQ(kiv.Slowo[1].geometry(), (kiv::base::Rect{6360, 480, 3375, 2055}));
    EXPECT_EQ(kiv.Nastroiki.entries(), std::vector<std::string>{"Zapiswam po-malkiq broj"});
    EXPECT_EQ(kiv.Current_Item, 0);
    ASSERT_EQ(kiv.dum_N[6].count(), 50);
    EXPECT_EQ(kiv.dum_N[6].text(0), "Списък за ???");
    EXPECT_EQ(kiv.dum_N[6].text(49), "0");
    ASSERT_EQ(kiv.Cweta[0].count(), 19);
    EXPECT_EQ(kiv.Cweta[0].text(1), "Times New Roman");
    EXPECT_EQ(kiv.Cweta[0].text(7), "16777215");
    EXPECT_EQ(kiv.Cweta[0].text(18), "0");
    EXPECT_FALSE(kiv.Uprawl[2].enabled());
    EXPECT_FALSE(kiv.Prowerka[1].visible());
    EXPECT_FALSE(kiv.Grafika[1].visible());
    EXPECT_EQ(kiv.background(), 32768u);
    EXPECT_EQ(kiv.font().name, "Times New Roman");
    EXPECT_EQ(kiv.font().size_points, 12);
    EXPECT_EQ(kiv.font().charset, 204);
    // Exactly the dum_N lists, Nastroiki and Cweta(0) are storage only; any other control marked
    // so, or one of these not marked, fails with its name.
    for (const auto* c : kiv.controls()) {
        const bool hidden_list =
            c->name().rfind("dum_N", 0) == 0 || c->name() == "Nastroiki" || c->name() == "Cweta(0)";
        EXPECT_EQ(c->storage_only(), hidden_list) << c->name();
    }
}

TEST_F(StartUp, ControlsCarryTheirCaptionsColoursAndTooltips) {
    Kiv kiv;
    struct Case {
        int index;
        const char* caption;
        kiv::base::Colour background;
        const char* tooltip;
        bool enabled;
    };
    const Case buttons[] = {
        {0, "Избрах", 33023, "Натиснете бутон за избор", true},
        {1, "Върни", 8454143, "Изтрива / възстановява направения избор", true},
        {2, "Оцени", 16761024, "Преустановява теста и формира оценка", false},
        {3, "Обясни", 49152, "Дава обяснения", true},
    };
    for (const auto& b : buttons) {
        const auto& button = kiv.Uprawl[static_cast<std::size_t>(b.index)];
        EXPECT_EQ(button.caption(), b.caption);
        EXPECT_EQ(button.background(), b.background);
        EXPECT_EQ(button.tooltip(), b.tooltip);
        EXPECT_EQ(button.enabled(), b.enabled) << b.caption;
    }
    EXPECT_EQ(kiv.Ndapis.caption(), "Оставащи:");
    EXPECT_EQ(kiv.Ndapis.background(), 8438015u);
    EXPECT_EQ(kiv.Prowerka[1].background(), 65280u);
    EXPECT_EQ(kiv.Prowerka[0].background(), 14737632u);
    EXPECT_EQ(kiv.Slowo[2].tooltip(), "Набор от вече въведени отговори");
    EXPECT_EQ(kiv.Prowerka[1].tooltip(), "зелено - Вярно; червено - Грешно");
    // The first phrase list takes the keyboard focus when the window opens.
    EXPECT_EQ(kiv.initial_focus(), &kiv.Slowo[0]);
    ASSERT_EQ(kiv.menu().size(), 2u);
    EXPECT_EQ(kiv.menu()[0]->caption(), "Exit");
    EXPECT_EQ(kiv.menu()[1]->caption(), "Color");
    // Storage-only lists are skipped, since no learner or screen reader meets them; every control
    // that can be shown needs a name.
    for (const auto* c : kiv.controls()) {
        if (c->storage_only())
            continue;
        EXPECT_FALSE(c->accessible_name().empty()) << c->name();
    }
}

TEST_F(StartUp, IdListsAndCorrectCombinations) {
    Kiv kiv;
    // Nastroiki's single row holds how many correct combinations there are; the built-in test has
    // 25 ids on each side.
    EXPECT_EQ(kiv.Nastroiki.entries(), std::vector<std::string>{"25"});
    EXPECT_EQ(kiv.dum_N[4].entries(), numbers(1, 25));
    EXPECT_EQ(kiv.dum_N[5].entries(), numbers(1, 25));
    EXPECT_TRUE(kiv::testing::invariants_hold(kiv));
}

TEST_F(StartUp, ShorterListGivesTheNumberOfCorrectCombinations) {
    struct Case {
        int left, right;
        const char* n;
    };
    for (const Case c :
         {Case{20, 25, "20"}, Case{25, 20, "20"}, Case{1, 1, "1"}, Case{8, 25, "8"}}) {
        const auto content = kiv::testing::cut_content(c.left, c.right);
        Kiv kiv(content);
        EXPECT_EQ(kiv.Nastroiki.text(0), c.n);
        EXPECT_EQ(kiv.dum_N[4].count(), c.left);
        EXPECT_EQ(kiv.dum_N[5].count(), c.right);
        EXPECT_TRUE(kiv::testing::invariants_hold(kiv));
    }
}

TEST_F(StartUp, PhraseListsAreInBulgarianAlphabeticalOrderWithTheirIds) {
    Kiv kiv;
    const std::vector<std::string> left = {
        "01 Април ",    "01 Май",       "01 Юни ",      "04 Февруари ", "05 Юни ",
        "07 Май",       "08 Май ",      "08 Март ",     "11 Януари",    "12 Април ",
        "13 фувруари",  "14 Март ",     "14 Февруари ", "15 Май ",      "15 Март ",
        "18 Май ",      "20 Март ",     "21 Февруари ", "22 Април ",    "22 Март ",
        "24 Декември ", "25 Декември ", "27 Март ",     "29 Април ",    "31 Май ",
    };
    EXPECT_EQ(kiv.Slowo[0].entries(), left);
    const auto& right = kiv.Slowo[1].entries();
    ASSERT_EQ(right.size(), 25u);
    // Where a Latin letter sorts among Cyrillic ones is the platform's choice
    // (ICU's Bulgarian order puts Cyrillic first, Windows' puts Latin first):
    // the phrase with the Latin M is at one end, the rest in alphabet order.
    const std::string& latin = kiv.content().Danni[1].text(12);
    // The collator is asked where the Latin phrase goes, and the expected positions of the
    // Cyrillic phrases are shifted by one when it sorts first.
    const bool latin_first = kiv::platform::collate(latin, "Бъдни вечер") < 0;
    EXPECT_EQ(latin_first ? right.front() : right.back(), latin);
    const std::size_t first = latin_first ? 1 : 0;
    EXPECT_EQ(right[first], "Бъдни вечер");
    EXPECT_EQ(right[first + 1], "Ден на радиото и телевизията ");
    EXPECT_EQ(right[first + 2], "Коледа");
    EXPECT_EQ(right[first + 23], "Свети Валентин");
    EXPECT_TRUE(std::is_sorted(right.begin(), right.end(), [](const auto& a, const auto& b) {
        return kiv::platform::collate(a, b) < 0;
    }));

    // "08 Март " (id 6) stands beside its id.
    const auto pos = std::find(left.begin(), left.end(), "08 Март ") - left.begin();
    EXPECT_EQ(kiv.dum_N[0].text(static_cast<int>(pos)), "6");
    EXPECT_TRUE(kiv::testing::invariants_hold(kiv));
}

TEST_F(StartUp, FirstEntriesSelectedAndEvaluateDisabled) {
    Kiv kiv;
    EXPECT_EQ(kiv.Slowo[0].selected(), 0);
    EXPECT_EQ(kiv.Slowo[1].selected(), 0);
    EXPECT_EQ(kiv.dum_N[0].selected(), 0);
    EXPECT_EQ(kiv.dum_N[1].selected(), 0);
    // The answer list starts empty, so it has no selection (-1).
    EXPECT_EQ(kiv.Slowo[2].selected(), -1);
    // "01 Април " is item 12.
    EXPECT_EQ(kiv.Current_Item, 12);
    EXPECT_FALSE(kiv.Uprawl[2].enabled());
    EXPECT_TRUE(kiv.Uprawl[0].enabled());
    EXPECT_TRUE(kiv.Uprawl[1].enabled());
    EXPECT_TRUE(kiv.Uprawl[3].enabled());
    EXPECT_EQ(kiv.Ndapis.caption(), "Оставащи:");
}

TEST_F(StartUp, ExitEndsTheProgramAndColorOpensOneDialog) {
    Kiv kiv;
    int ended = 0;
    kiv.on_end_program = [&] { ++ended; };
    int created = 0;
    kiv.window_created.connect([&](kiv::toolkit::Window&) { ++created; });
    // A second click on Color while its dialog exists creates no second window, so window_created
    // fires once.
    kiv.Cwqt.click_by_user();
    ASSERT_NE(kiv.dialog(), nullptr);
    kiv.Cwqt.click_by_user();
    EXPECT_EQ(created, 1);
    kiv.Izhod.click_by_user();
    EXPECT_EQ(ended, 1);
    // Closing the window ends the program the same way Exit does, so on_end_program runs a second
    // time.
    kiv.close_by_user();
    EXPECT_EQ(ended, 2);
}
