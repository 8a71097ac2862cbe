#include "content/files/import_text.h"
#include "content/files/moodle/moodle_html.h"
#include "content/files/moodle/moodle_reader.h"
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

struct HtmlCase {
    const char* name;
    std::string html;
    TextFormat format;
    std::string text;
};

void PrintTo(const HtmlCase& c, std::ostream* out) {
    *out << c.name;
}

class MoodleText : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(MoodleText, BecomesPlainText) {
    EXPECT_EQ(formatted_to_text(GetParam().html, GetParam().format), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MoodleText,
    ::testing::Values(
        HtmlCase{"tags_dropped", "<p>a <b class=\"x>y\">bold</b> <span>c</span></p>",
                 TextFormat::Html, "a bold c"},
        HtmlCase{"paragraphs_and_breaks", "<p>one</p><p>two<br>three<br/>four</p>",
                 TextFormat::Html, "one\ntwo\nthree\nfour"},
        HtmlCase{"two_breaks_leave_a_blank_line", "a<br><br>b<BR/><br />c", TextFormat::Html,
                 "a\n\nb\n\nc"},
        HtmlCase{"hex_digits_in_either_case", "&#x41F;&#x41f;&#XfF;&#xAbC;", TextFormat::Html,
                 "ППÿ\xE0\xAA\xBC"},
        HtmlCase{"white_space_collapses", "  a \n\t b  ", TextFormat::Html, "a b"},
        HtmlCase{"named_entities", "&amp;&lt;&gt;&quot;&#39;&apos;a&nbsp;b", TextFormat::Html,
                 "&<>\"''a b"},
        HtmlCase{"numeric_entities", "&#1046;&#x436;&#X416;&#0;&#x110000;", TextFormat::Html,
                 "ЖжЖ\xEF\xBF\xBD\xEF\xBF\xBD"},
        HtmlCase{"unknown_entity_kept", "a &copy b &zzz; c", TextFormat::Html, "a &copy b &zzz; c"},
        HtmlCase{"comments_and_scripts_dropped",
                 "a<!-- x -->b<SCRIPT>bad()</script>c<style>p{}"
                 "</STYLE>d",
                 TextFormat::Html, "abcd"},
        HtmlCase{"lone_less_than", "1 < 2", TextFormat::Html, "1 < 2"},
        HtmlCase{"auto_format_keeps_line_breaks", "a\nb <i>c</i>", TextFormat::MoodleAuto,
                 "a\nb c"},
        HtmlCase{"plain_as_written", "<b>x</b> &amp;", TextFormat::Plain, "<b>x</b> &amp;"},
        HtmlCase{"markdown_as_written", "*x*  y", TextFormat::Markdown, "*x*  y"}),
    [](const auto& row) { return std::string(row.param.name); });

std::string quiz(const std::string& questions) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + questions + "</quiz>\n";
}

std::string matching(const std::string& name, const std::string& subquestions) {
    return "<question type=\"matching\"><name><text>" + name +
           "</text></name><questiontext format=\"html\"><text>&lt;p&gt;Do " + name +
           "&lt;/p&gt;</text></questiontext>\n" + subquestions + "</question>\n";
}

std::string sub(const std::string& text, const std::string& answer,
                const std::string& format = "html") {
    return "<subquestion format=\"" + format + "\"><text>" + text + "</text><answer><text>" +
           answer + "</text></answer></subquestion>\n";
}

TEST(MoodleTest, SharedAnswersAndAnswerWithoutSubquestion) {
    const auto result = read_moodle_test(
        "m.xml",
        quiz(matching("Kinds", sub("<![CDATA[<p>cat</p>]]>", "noun") + sub("run", "verb") +
                                   sub("&lt;p&gt;river&lt;/p&gt;", "noun") + sub("", "adverb") +
                                   sub("<![CDATA[<p> </p>]]>", "adjective"))),
        {});
    ASSERT_TRUE(result.ok()) << describe(result);
    EXPECT_EQ(result.test->title, "Kinds");
    EXPECT_EQ(result.test->instruction, "Do Kinds\r\n");
    EXPECT_EQ(lefts(*result.test), (std::vector<std::string>{"cat", "run", "river"}));
    EXPECT_EQ(rights(*result.test), (std::vector<std::string>{"noun", "verb", "noun"}));
    EXPECT_EQ(testing::texts(result.test->right_only),
              (std::vector<std::string>{"adverb", "adjective"}));
    EXPECT_EQ(result.test->pairs[1].where.line, 5);
}

TEST(MoodleTest, OtherQuestionTypesSkippedAndTheSelectorChooses) {
    const std::string bytes =
        quiz("<question type=\"category\"><category><text>top</text></category></question>\n"
             "<question type=\"truefalse\"><name><text>TF</text></name></question>\n" +
             matching("First", sub("a", "b")) + matching("Second", sub("c", "d")));
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "First"}, {"Second", "Second"}, {"2", "Second"}, {"1", "First"}};
    for (const auto& [selector, title] : cases) {
        const auto result = read_moodle_test("m.xml", bytes, {selector});
        ASSERT_TRUE(result.ok()) << selector << describe(result);
        EXPECT_EQ(result.test->title, title);
    }
    const auto wrong = read_moodle_test("m.xml", bytes, {"TF"});
    ASSERT_FALSE(wrong.ok());
    EXPECT_NE(wrong.errors[0].message.find("1. „First“, 2. „Second“"), std::string::npos)
        << describe(wrong);
}

TEST(MoodleTest, PhraseWithParagraphsBecomesOneLine) {
    const auto result = read_moodle_test(
        "m.xml",
        quiz(matching("Q", sub("&lt;p&gt;two&lt;/p&gt;&lt;p&gt;lines&lt;/p&gt;", "x") +
                               sub("a\nb", "y", "moodle_auto_format") +
                               sub("c\nd", "z", "plain_text"))),
        {});
    ASSERT_TRUE(result.ok()) << describe(result);
    EXPECT_EQ(lefts(*result.test), (std::vector<std::string>{"two lines", "a b", "c d"}));
}

class MoodleBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(MoodleBadInput, IsRefusedWithWhereAndHowToMendIt) {
    expect_error(read_moodle_test("bad.xml", GetParam().bytes, {}), GetParam(), "bad.xml");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, MoodleBadInput,
    ::testing::Values(
        BadInput{"no_matching_question",
                 quiz("<question type=\"multichoice\"><name><text>M</text></name></question>\n"), 2,
                 1, "нито един за свързване"},
        BadInput{"no_question", quiz(""), 2, 1, "нито един въпрос"},
        BadInput{"subquestion_without_answer",
                 quiz(matching("Q", sub("a", "b") + "<subquestion><text>c</text></subquestion>\n")),
                 5, 1, "няма отговор"},
        BadInput{"no_pair", quiz(matching("Q", sub("", "b"))), 3, 1, "нито една двойка"},
        BadInput{"not_a_quiz", "<questions/>", 1, 1, "<quiz>"},
        BadInput{"malformed", "<quiz>\n<question type=\"matching\">\n</quiz>", 3, 1,
                 "Тук стои </quiz>, а отвореният елемент е <question> от ред 2. Затворете го с "
                 "</question> или поправете името."},
        BadInput{"doctype", "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [<!ENTITY a \"b\">]>\n<quiz/>",
                 2, 1, "DOCTYPE"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace kiv::content::files
