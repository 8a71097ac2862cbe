/*
 * Tests the GIFT reader through read_gift_test: which matching question is taken from a file that
 * holds several, how escapes and comment lines are read, and which errors refuse bad input, with
 * their line and column. Only questions whose answers are matching pairs count, so a number given
 * as a selector counts among those alone. Each check compares the test's title, instruction or
 * phrase texts through the shared helpers, and a failure prints every error through describe.
 */
#include "content/files/gift/gift_reader.h"
#include "content/files/import_text.h"
#include "content/files/limits.h"
#include "import_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kiv::content::files {
namespace {

using testing::BadInput;
using testing::describe;
using testing::expect_error;
using testing::lefts;
using testing::rights;

// Of the four questions here, only Rivers and Capitals are matching ones, since Pick one is a
// choice question. Capitals adds an [html] text, a nameless "= -> Geneva" answer and a #### line,
// so the parts that are not pairs get read too.
const char* const kTwoQuestions = R"(// Two matching questions and others between them.
$CATEGORY: $course$/Geography

::Rivers:: Which river? {
  =Paris -> Seine
  =Vienna -> Danube
}

::Pick one:: Which is a capital? {=Paris ~Lyon ~Nice}

// The second matching question
::Capitals::[html]<p>Match <b>each</b> country&nbsp;with its capital.</p>{
  =France -> Paris
  =[html]<i>Germany</i> -> Berlin
  = -> Geneva
  ####Well done.
}
)";

TEST(GiftTest, FirstMatchingQuestionWhenNoneIsChosen) {
    const auto result = read_gift_test("q.gift", kTwoQuestions, {});
    ASSERT_TRUE(result.ok()) << describe(result);
    EXPECT_EQ(result.test->title, "Rivers");
    // The text before "{" loses its trailing space and gains a Windows line end.
    EXPECT_EQ(result.test->instruction, "Which river?\r\n");
    EXPECT_EQ(lefts(*result.test), (std::vector<std::string>{"Paris", "Vienna"}));
    EXPECT_EQ(rights(*result.test), (std::vector<std::string>{"Seine", "Danube"}));
    EXPECT_EQ(result.test->pairs[1].where.line, 6);
    EXPECT_EQ(result.test->pairs[1].where.column, 3);
}

TEST(GiftTest, QuestionChosenByNameOrByNumberAmongTheMatchingOnes) {
    // "2" picks Capitals and not the choice question that stands second in the file, because
    // numbers count matching questions only.
    for (const char* selector : {"Capitals", "2"}) {
        const auto result = read_gift_test("q.gift", kTwoQuestions, {selector});
        ASSERT_TRUE(result.ok()) << describe(result);
        EXPECT_EQ(result.test->title, "Capitals");
        // The [html] text loses its tags, and &nbsp; becomes a plain space.
        EXPECT_EQ(result.test->instruction, "Match each country with its capital.\r\n");
        EXPECT_EQ(lefts(*result.test), (std::vector<std::string>{"France", "Germany"}));
        EXPECT_EQ(rights(*result.test), (std::vector<std::string>{"Paris", "Berlin"}));
        // An answer with an empty left side becomes a lone right phrase, not a pair.
        EXPECT_EQ(testing::texts(result.test->right_only), std::vector<std::string>{"Geneva"});
    }
}

TEST(GiftTest, UnknownSelectorListsTheMatchingQuestions) {
    // Only two questions match, so "3" fails, and the message lists each one by number and name.
    const auto result = read_gift_test("q.gift", kTwoQuestions, {"3"});
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.errors[0].message.find("1. „Rivers“, 2. „Capitals“"), std::string::npos)
        << describe(result);
}

// A selector from a command line may be cut inside a character; the message
// that echoes it stays UTF-8 (a fuzzer's finding).
TEST(GiftTest, SelectorThatIsNotUtf8IsEchoedAsUtf8) {
    const auto result = read_gift_test("q.gift", kTwoQuestions, {"\xD0"});
    ASSERT_FALSE(result.ok());
    // The byte cut out of a character must come back as a valid UTF-8 sequence, and
    // invalid_utf8_offset then finds no bad offset in the message.
    EXPECT_NE(result.errors[0].message.find("„\xEF\xBF\xBD“"), std::string::npos)
        << describe(result);
    EXPECT_EQ(invalid_utf8_offset(result.errors[0].message), std::string_view::npos);
}

TEST(GiftTest, EscapesStandForTheirCharacters) {
    // Each backslash escape gives its character: "\:" in the name, "\{" and "\}" in the text, and
    // "\=", "\~", "\#" and "\\" in the pairs.
    const auto result = read_gift_test(
        "e.gift", "::a\\:b:: x \\{y\\} {\n =1 \\= 1 -> \\~ \\# \\\\\n =C\\{\\} -> 2\\n\n}\n", {});
    ASSERT_TRUE(result.ok()) << describe(result);
    EXPECT_EQ(result.test->title, "a:b");
    EXPECT_EQ(result.test->instruction, "x {y}\r\n");
    EXPECT_EQ(lefts(*result.test), (std::vector<std::string>{"1 = 1", "C{}"}));
    // \n is a line break, and a phrase is one line: the break at its end goes.
    EXPECT_EQ(rights(*result.test), (std::vector<std::string>{"~ # \\", "2"}));
}

// An escaped brace is text: it neither ends its question nor opens another,
// so the next question stays a question of its own.
TEST(GiftTest, EscapedBracesStayInsideTheirQuestion) {
    const std::string file = "::One:: Q {\n=a \\{ -> b \\}\n=c -> \\{d\n}\n\n"
                             "::Two:: R {\n=e -> f\n=g -> h\n}\n";
    // Picking "One" by name and Two by "2" shows that the escaped braces neither closed One early
    // nor hid Two.
    const auto first = read_gift_test("b.gift", file, {"One"});
    ASSERT_TRUE(first.ok()) << describe(first);
    EXPECT_EQ(lefts(*first.test), (std::vector<std::string>{"a {", "c"}));
    EXPECT_EQ(rights(*first.test), (std::vector<std::string>{"b }", "{d"}));
    const auto second = read_gift_test("b.gift", file, {"2"});
    ASSERT_TRUE(second.ok()) << describe(second);
    EXPECT_EQ(second.test->title, "Two");
    EXPECT_EQ(lefts(*second.test), (std::vector<std::string>{"e", "g"}));
}

TEST(GiftTest, CommentLinesInsideAQuestionDoNotEndIt) {
    const auto result = read_gift_test(
        "c.gift", "Match {\n// the first pair\n=a -> b\n\n=c -> d\n// last\n}\n", {});
    ASSERT_TRUE(result.ok()) << describe(result);
    // The question has no ::name::, so its title is expected to be the file name "c.gift" without
    // its extension.
    EXPECT_EQ(result.test->title, "c");
    EXPECT_EQ(lefts(*result.test), (std::vector<std::string>{"a", "c"}));
}

class GiftBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(GiftBadInput, IsRefusedWithWhereAndHowToMendIt) {
    // Every input is named bad.gift, so expect_error can check the file that each error carries.
    expect_error(read_gift_test("bad.gift", GetParam().bytes, {}), GetParam(), "bad.gift");
}

// Line and column 0 mark an error about the whole file. Other columns count characters, not bytes:
// in "::Столици:: Свържете {" the "{" is column 22, although each Cyrillic letter takes two bytes,
// and in "=около три -> ~3" the "~" is column 15. Some errors point at the answer rather than the
// offending mark, such as column 4 for "#good". In only_distractors, column 8 lies just past the
// "}".
INSTANTIATE_TEST_SUITE_P(
    Errors, GiftBadInput,
    ::testing::Values(
        BadInput{"no_questions", "// only a comment\n\n", 0, 0, "няма нито един въпрос"},
        BadInput{"no_matching_question", "Q {=yes ~no}\n\nT {T}\n", 0, 0,
                 "2 въпроса, но нито един за свързване"},
        BadInput{"unclosed_name", "::Name without end {=a -> b}\n", 1, 1, "::Име::"},
        BadInput{"unclosed_answer_block", "Q {\n=a -> b\n", 1, 3,
                 "Въпросът „Q {“ не е затворен: блокът с отговори, отворен на ред 1, колона 3 с "
                 "„{“, стига до края на файла без „}“. Добавете „}“ след последния му отговор; "
                 "ако „{“ е част от текста, пишете „\\{“."},
        // The next question's "}" would close the block: named by the
        // question it runs into.
        BadInput{"answer_block_runs_into_the_next_question",
                 "::Столици:: Свържете {\n=България -> София\n=Франция -> Париж\n\n"
                 "::Реки:: Свържете {\n=Дунав -> Видин\n}\n",
                 1, 22,
                 "Въпросът „::Столици:: Свържете {“ не е затворен: блокът с отговори, отворен на "
                 "ред 1, колона 22 с „{“, стига до следващия въпрос на ред 5 без „}“."},
        BadInput{"tilde_in_a_matching_question",
                 "::Числа:: Свържете {\n=две -> 2\n=около три -> ~3\n}\n", 3, 15,
                 "Въпросът „::Числа:: Свържете {“ е за свързване (=ляво -> дясно), а „~“ тук го "
                 "прави въпрос с избор. Ако „~“ е част от текста, пишете „\\~“"},
        BadInput{"answer_without_arrow", "Q {\n=a -> b\n=c\n}", 3, 1, "„->“"},
        BadInput{"answer_without_right_phrase", "Q {\n  =a -> \n=c -> d}", 2, 3, "дясна фраза"},
        BadInput{"feedback_on_an_answer", "Q {=a -> b #good\n=c -> d}", 1, 4, "\\#"},
        BadInput{"not_utf8", "Q {=a -> \xFF}", 1, 10, "UTF-8"},
        BadInput{"only_distractors", "Q {= -> a\n= -> b}", 2, 8, "нито една двойка"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(GiftTest, QuestionsPerFileAreLimited) {
    std::string bytes;
    // The loop runs questions_per_file + 1 times, which puts one question over the limit, and each
    // question takes two lines.
    for (std::size_t i = 0; i <= limits::questions_per_file; ++i) {
        bytes += "Q {=a -> b}\n\n";
    }
    const auto result = read_gift_test("many.gift", bytes, {});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.errors[0].where.line, 2 * static_cast<int>(limits::questions_per_file) + 1);
    EXPECT_NE(result.errors[0].message.find("въпроса"), std::string::npos) << describe(result);
}

} // namespace
} // namespace kiv::content::files
