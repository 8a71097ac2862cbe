// The window that asks who takes the test: the rules for the name and the
// class, and what Enter, Esc, the close box and the buttons do.
#include "run/learner_name.h"
#include "run/learner_window.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>

namespace {

using kiv::run::checked_learner_text;
using kiv::run::Kiv_Uchenik;
using kiv::run::Refusal;

// Tests the check on a typed learner name or class, then the window that asks for them.
// checked_learner_text either keeps the trimmed text or returns a Refusal whose sentence names the
// field in quotes, says why, and ends with a full stop. Kiv_Uchenik runs that check on the name
// and then the class when Enter or Zapochni is used. A refusal goes to Zabelezka and the window
// stays open. Esc, the close box and Izhod each close it with no learner, and each way out calls
// on_finished once.
struct NameCase {
    const char* name;
    std::string typed;
    std::optional<std::string> taken; // the name kept, or none when refused
    const char* refusal;              // part of the sentence when refused
};

// Gives an empty string when times is zero or less. Here it builds 100 or 101 copies of a two-byte
// letter, so a check that counted bytes would see 200 and refuse.
std::string repeated(const std::string& letter, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += letter;
    return s;
}

// Each entry's name becomes its test's name through the generator at the suite's instantiation, so
// names must be unique and use only letters, digits and underscores.
const NameCase name_cases[] = {
    {"Plain", "Мария Петрова", "Мария Петрова", nullptr},
    {"ReservedOnWindows", "CON", "CON", nullptr},
    {"TrimmedBothEnds", " \t Иван Иванов  \r\n", "Иван Иванов", nullptr},
    {"OneCharacter", "Я", "Я", nullptr},
    // Characters are counted, not bytes: a Cyrillic letter is two bytes.
    {"HundredCyrillicLetters", repeated("ж", 100), repeated("ж", 100), nullptr},
    {"HundredAfterTrimming", "  " + repeated("ж", 100) + "  ", repeated("ж", 100), nullptr},
    {"Empty", "", std::nullopt, "е празно"},
    {"OnlySpaces", "   \t ", std::nullopt, "е празно"},
    // Unicode's spaces and characters of no width show nothing either.
    {"OnlyNoBreakSpaces", "\u00A0\u00A0", std::nullopt, "е празно"},
    {"OnlyIdeographicSpace", "\u3000", std::nullopt, "е празно"},
    {"OnlyZeroWidthSpaces", "\u200B\u200B", std::nullopt, "е празно"},
    {"OnlyInvisibleMixed", " \u2060\uFEFF\u00A0\u200D\u2009", std::nullopt, "е празно"},
    {"UnicodeSpacesTrimmed", "\u00A0\u3000\u200BИван Петров\u2003\u202F\uFEFF", "Иван Петров",
     nullptr},
    {"WordsWithNoBreakSpaceInside", "Ана\u00A0Мария", "Ана\u00A0Мария", nullptr},
    {"HundredAndOne", std::string(101, 'a'), std::nullopt, "има 101 знака, а най-много са 100"},
    {"HundredAndOneCyrillic", repeated("ж", 101), std::nullopt, "има 101 знака"},
    {"TabInside", "Иван\tИванов", std::nullopt, "управляващ знак"},
    {"NewLineInside", "Иван\nИванов", std::nullopt, "управляващ знак"},
    {"Escape", "Иван\x1b[31m", std::nullopt, "управляващ знак"},
    {"Delete", "Ива\x7fн", std::nullopt, "управляващ знак"},
    {"C1Control", "Иван\xc2\x85", std::nullopt, "управляващ знак"},
    {"NotUtf8", "Ив\xff", std::nullopt, "не са текст"},
    {"Markup", "<script>=HYPERLINK(\"x\")", "<script>=HYPERLINK(\"x\")", nullptr},
};

class LearnerText : public ::testing::TestWithParam<NameCase> {};

TEST_P(LearnerText, IsTrimmedAndKeptOrRefusedWithASentence) {
    const NameCase& c = GetParam();
    // "Име" is the field label each refusal sentence must quote.
    const auto checked = checked_learner_text(c.typed, "Име");
    if (c.taken) {
        // The streamed message is evaluated only when the assertion fails, and then checked holds
        // a Refusal, so this std::get does not throw.
        ASSERT_TRUE(std::holds_alternative<std::string>(checked))
            << std::get<Refusal>(checked).sentence;
        EXPECT_EQ(std::get<std::string>(checked), *c.taken);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<Refusal>(checked)) << std::get<std::string>(checked);
    const std::string& sentence = std::get<Refusal>(checked).sentence;
    // The label must appear inside the low and high quotation marks, not plain ASCII quotes.
    EXPECT_NE(sentence.find("„Име“"), std::string::npos) << sentence;
    // Only part of the sentence is matched, so its other wording may change without breaking these
    // cases.
    EXPECT_NE(sentence.find(c.refusal), std::string::npos) << sentence;
    EXPECT_EQ(sentence.back(), '.') << sentence;
}

INSTANTIATE_TEST_SUITE_P(Rules, LearnerText, ::testing::ValuesIn(name_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The first argument is where the result is saved, and it must appear in the Kade caption. The
// flag decides whether the class field and its label are shown.
TEST(LearnerWindow, SaysWhereTheResultGoesAndAsksTheClassOnlyWhenTold) {
    Kiv_Uchenik without("/srv/7a", false);
    EXPECT_NE(without.Kade.caption().find("/srv/7a"), std::string::npos);
    EXPECT_FALSE(without.Klas.visible());
    EXPECT_FALSE(without.Nadpis_klas.visible());
    EXPECT_EQ(without.initial_focus(), &without.Ime);
    EXPECT_TRUE(without.Ime.editable());
    Kiv_Uchenik with("\\\\server\\share\\7a", true);
    EXPECT_TRUE(with.Klas.visible());
    EXPECT_TRUE(with.Klas.editable());
    // Every control the learner reaches has a name a screen reader says.
    for (const kiv::toolkit::Control* c : with.controls())
        if (c->kind() != kiv::toolkit::ControlKind::Label) {
            EXPECT_FALSE(c->accessible_name().empty()) << c->name();
        }
}

TEST(LearnerWindow, EnterTakesAGoodNameAndClassAndCloses) {
    Kiv_Uchenik window("/srv/7a", true);
    int finished = 0;
    // Counting calls shows that on_finished fires exactly once per close and never on a refusal.
    window.on_finished = [&] { ++finished; };
    window.show();
    window.Ime.edit_by_user("  Мария Петрова ");
    window.Klas.edit_by_user("7а");
    // Enter in the class field sends the whole form. The name's surrounding spaces are trimmed
    // before it is kept.
    window.Klas.enter_by_user();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(window.closed());
    ASSERT_TRUE(window.learner());
    EXPECT_EQ(window.learner()->name, "Мария Петрова");
    EXPECT_EQ(window.learner()->group, "7а");
}

TEST(LearnerWindow, ABadNameIsSaidInTheWindowWhichStaysOpen) {
    Kiv_Uchenik window("/srv/7a", true);
    int finished = 0;
    window.on_finished = [&] { ++finished; };
    window.show();
    // An empty name is refused before the class is looked at.
    window.Ime.enter_by_user();
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(window.closed());
    EXPECT_NE(window.Zabelezka.caption().find("„Име“ е празно"), std::string::npos);
    // The note is marked as a live status, so a screen reader announces a new refusal without the
    // focus moving.
    EXPECT_TRUE(window.Zabelezka.live_status());
    window.Ime.edit_by_user("Иван");
    // The Zapochni button runs the same check as Enter. With the name now good, the empty class is
    // what gets refused.
    window.Zapochni.click_by_user();
    // The name passes now, the empty class does not.
    EXPECT_EQ(finished, 0);
    EXPECT_NE(window.Zabelezka.caption().find("„Клас“ е празно"), std::string::npos);
    // The tab inside "7\tа" is refused as a control character; it is not trimmed away.
    window.Klas.edit_by_user("7\tа");
    window.Zapochni.click_by_user();
    EXPECT_NE(window.Zabelezka.caption().find("управляващ знак"), std::string::npos);
    // After a refusal, learner() stays empty however many tries came before.
    EXPECT_FALSE(window.learner());
}

TEST(LearnerWindow, EscCloseBoxAndExitEndWithoutALearner) {
    // Each way out gets its own fresh window, so one close cannot hide another's result.
    const std::function<void(Kiv_Uchenik&)> ways[] = {
        [](Kiv_Uchenik& w) { w.escape_by_user(); },
        [](Kiv_Uchenik& w) { w.close_by_user(); },
        [](Kiv_Uchenik& w) { w.Izhod.click_by_user(); },
    };
    for (const auto& leave : ways) {
        Kiv_Uchenik window("/srv/7a", false);
        int finished = 0;
        window.on_finished = [&] { ++finished; };
        window.show();
        // A good name is typed first to show that leaving throws it away rather than keeping it.
        window.Ime.edit_by_user("Мария");
        leave(window);
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(window.closed());
        EXPECT_FALSE(window.learner());
    }
}

} // namespace
