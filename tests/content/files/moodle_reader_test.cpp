/*
 * Tests cover the reader of quiz XML files with matching questions. formatted_to_text and
 * html_to_text turn html, auto, plain and markdown texts into plain text, and every name of the
 * entity table is checked. read_moodle_test picks one matching question by selector, turns
 * subquestions into pairs and answers without subquestions into right-only items, and carries
 * embedded pictures as bytes that make_test_content later decodes. Bad input must be refused at a
 * given line and column with a given message. The builders quiz, matching, sub, file and
 * picture_sub fix where each element lands, and every expected line and column follows from the
 * newlines they write.
 */
#include "content/files/import_text.h"
#include "content/files/load_test_file.h"
#include "content/files/moodle/html_entities_table.h"
#include "content/files/moodle/moodle_html.h"
#include "content/files/moodle/moodle_reader.h"
#include "import_test_support.h"
#include "support/test_picture_decoder.h"

#include <cstdint>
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

// html is the input, format the declared text format, and text the plain text expected.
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

// Among these cases: a '>' inside a quoted attribute does not end the tag; each break gives one
// newline, so two give a blank line; leading and trailing space goes; an entity number of zero and
// one past the last code point give the same replacement; an unknown name, or a bare & with
// nothing after it, stays as written; and plain and markdown texts come back untouched.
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
        HtmlCase{"typographic_entities", "&bdquo;Да&ldquo; &ndash; &mdash; &hellip; &eacute;&euro;",
                 TextFormat::Html, "„Да“ – — … é€"},
        // Two code points for one name, and the longest name of all.
        HtmlCase{"entities_of_several_code_points",
                 "&NotEqualTilde;&nGt;&fjlig;&CounterClockwiseContourIntegral;", TextFormat::Html,
                 "\u2242\u0338\u226B\u20D2fj\u2233"},
        // The old names stand without ';', the longest that starts the word.
        HtmlCase{"old_names_without_semicolon", "&copy 2026 &eacutex &ampx &notin &notit; &AMP",
                 TextFormat::Html, "© 2026 éx &x ¬in ¬it; &"},
        HtmlCase{"new_names_need_semicolon", "&bdquo &hellip x", TextFormat::Html,
                 "&bdquo &hellip x"},
        HtmlCase{"names_are_case_sensitive", "&Eacute;&eacute;&EACUTE;", TextFormat::Html,
                 "Éé&EACUTE;"},
        HtmlCase{"unknown_entity_kept", "a &zzz; b &Bdquo; & c &#; &#x;", TextFormat::Html,
                 "a &zzz; b &Bdquo; & c &#; &#x;"},
        // What Word's HTML means by &#150;; a code Windows-1252 leaves empty stays.
        HtmlCase{"numbers_of_windows_1252", "&#150;&#147;x&#148;&#128;&#129;", TextFormat::Html,
                 "–“x”€\xC2\x81"},
        HtmlCase{"numbers_without_semicolon", "&#1046a &#x41F", TextFormat::Html, "Жa П"},
        HtmlCase{"soft_hyphen_goes", "ав&shy;то&#173;мат", TextFormat::Html, "автомат"},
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

// Every name of the table is found by its own spelling: the table is in the
// order the search needs, and no name shadows another.
TEST(HtmlEntities, EveryNameOfTheTableIsDecoded) {
    // The fixed count catches a name added to or lost from the table.
    EXPECT_EQ(kHtmlEntities.size(), 2231U);
    // Strict less-than also refuses a name listed twice. ASSERT stops at the first disorder, since
    // checking the rest would prove nothing.
    for (std::size_t i = 1; i < kHtmlEntities.size(); ++i) {
        ASSERT_LT(kHtmlEntities[i - 1].name, kHtmlEntities[i].name);
    }
    for (const HtmlEntity& entity : kHtmlEntities) {
        const std::string text(entity.text);
        if (text == "\t" || text == "\n" || text == "\xC2\xA0" || text == "\xC2\xAD") {
            continue; // white space and the two that are made plain, in the rows above
        }
        // A bare old name is followed by a space, so that it is not read longer.
        const std::string html = "x&" + std::string(entity.name) + " x";
        // The x on each side shows that decoding neither swallows nor leaves behind a neighbouring
        // character.
        EXPECT_EQ(html_to_text(html), "x" + text + " x") << entity.name;
    }
}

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
    // Texts go in unescaped, so callers pass escaped HTML or CDATA. The format defaults to html.
    return "<subquestion format=\"" + format + "\"><text>" + text + "</text><answer><text>" +
           answer + "</text></answer></subquestion>\n";
}

TEST(MoodleTest, SharedAnswersAndAnswerWithoutSubquestion) {
    // An empty subquestion and one whose paragraph holds only a space yield no pair, and their
    // answers become right-only items. "noun" answers two pairs.
    const auto result = read_moodle_test(
        "m.xml",
        quiz(matching("Kinds", sub("<![CDATA[<p>cat</p>]]>", "noun") + sub("run", "verb") +
                                   sub("&lt;p&gt;river&lt;/p&gt;", "noun") + sub("", "adverb") +
                                   sub("<![CDATA[<p> </p>]]>", "adjective"))),
        {});
    ASSERT_TRUE(result.ok()) << describe(result);
    EXPECT_EQ(result.test->title, "Kinds");
    // The question text's paragraph comes back with a trailing CR LF.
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
    // The selector may be empty (the first matching question), a question's name, or its number
    // counted from 1 among matching questions only. Category and truefalse questions are not
    // counted.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "First"}, {"Second", "Second"}, {"2", "Second"}, {"1", "First"}};
    for (const auto& [selector, title] : cases) {
        const auto result = read_moodle_test("m.xml", bytes, {selector});
        ASSERT_TRUE(result.ok()) << selector << describe(result);
        EXPECT_EQ(result.test->title, title);
    }
    const auto wrong = read_moodle_test("m.xml", bytes, {"TF"});
    ASSERT_FALSE(wrong.ok());
    // A selector that names no matching question is refused with a list of the matching questions,
    // each numbered and quoted.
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
    // Paragraphs join with a space, and in auto and plain text a line break also becomes a space,
    // so each phrase is one line.
    EXPECT_EQ(lefts(*result.test), (std::vector<std::string>{"two lines", "a b", "c d"}));
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make a 24-bit group, and missing bytes count as zero.
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                    (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
        for (std::size_t k = 0; k < 4; ++k) {
            // A digit is written while i + k <= size, otherwise '='. With four bytes, the second
            // group has i = 3, so k = 0 and 1 give digits and k = 2 and 3 give "==".
            text += i + k <= bytes.size() ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return text;
}

std::string file(const std::string& name, const std::string& content,
                 const std::string& path = "/") {
    // The content is placed as given, so tests can pass text that is not valid base64.
    return "<file name=\"" + name + "\" path=\"" + path + "\" encoding=\"base64\">" + content +
           "</file>";
}

// A subquestion whose HTML holds a picture, with the files embedded in it.
std::string picture_sub(const std::string& html, const std::string& files,
                        const std::string& answer) {
    // The HTML sits in CDATA, so raw tags need no escaping. The files stand between the text and
    // the answer, as the reader expects them inside the subquestion.
    return "<subquestion format=\"html\"><text><![CDATA[" + html + "]]></text>" + files +
           "<answer><text>" + answer + "</text></answer></subquestion>\n";
}

TEST(MoodleTest, EmbeddedPicturesAreTheItemsPictures) {
    // The later width, height and pixel checks show a 3 by 2 picture and a 1 by 1 picture of one
    // colour.
    const auto flag = test_support::tpic(3, 2);
    const auto map = test_support::tpic(1, 1, 0xFF00FF00u);
    const auto result = read_moodle_test(
        "m.xml",
        quiz(matching(
            "Q",
            // Text and picture; only a picture, named by its alternative text;
            // a name Moodle wrote with %xx in a folder of its own; a picture in
            // its address.
            picture_sub("<p>Bulgaria <img src=\"@@PLUGINFILE@@/flag.png\" alt=\"\"></p>",
                        file("flag.png", base64(flag)), "Sofia") +
                picture_sub("<img alt=\"Румъния &ndash; знаме\" src=\"@@PLUGINFILE@@/flag.png\">",
                            file("flag.png", base64(map)), "Bucharest") +
                picture_sub("<img src=\"@@PLUGINFILE@@/maps/%D0%BA%20b.png?time=1\" alt=\"Map\">",
                            file("к b.png", base64(flag), "/maps/"), "Kiev") +
                picture_sub("<img alt=\"Dot\" src=\"data:image/png;base64," + base64(map) + "\">",
                            "", "Dot"))),
        {});
    ASSERT_TRUE(result.ok()) << describe(result);
    // A picture without other text takes its alt text as the phrase, with entities decoded. The
    // %xx name is decoded to find its file in the /maps/ folder.
    EXPECT_EQ(lefts(*result.test),
              (std::vector<std::string>{"Bulgaria", "Румъния – знаме", "Map", "Dot"}));
    const auto& pairs = result.test->pairs;
    // The path loses its leading slash, and a picture given inside its address is named "data:".
    const std::vector<std::string> names{"flag.png", "flag.png", "maps/к b.png", "data:"};
    const std::vector<std::vector<std::uint8_t>> bytes{flag, map, flag, map};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i].picture, names[i]);
        ASSERT_NE(pairs[i].carried_picture, nullptr) << i;
        EXPECT_EQ(*pairs[i].carried_picture, bytes[i]) << i;
        EXPECT_EQ(pairs[i].picture_where.line, static_cast<int>(4 + i));
    }
    // Decoded as a picture beside the test is, the folder never asked.
    const test_support::TestPictureDecoder decoder;
    // The folder is empty, so the pictures can only come from the carried bytes. The checks read
    // Graphika at 1, 2 and 3 and find the flag, the map and the flag, which are the pictures of
    // pairs 0, 1 and 2.
    const LoadResult loaded = make_test_content(*result.test, "m.xml", MemoryFiles(), decoder);
    ASSERT_TRUE(loaded.content) << loaded.errors.front().message;
    EXPECT_EQ(loaded.content->Graphika[1].picture->width, 3);
    EXPECT_EQ(loaded.content->Graphika[2].picture->pixels.front(), 0xFF00FF00u);
    EXPECT_EQ(loaded.content->Graphika[3].picture->height, 2);
}

// A carried picture passes every check of a picture beside the test.
TEST(MoodleTest, EmbeddedPicturesKeepThePictureLimits) {
    const test_support::TestPictureDecoder decoder;
    // A damaged picture, one too large, and bytes that are no picture, each with a fragment its
    // message must hold.
    const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> cases{
        {test_support::tpic(2, 2, 0, true), "повредена"},
        {test_support::tpic_header(5000, 5000), "5000 × 5000"},
        {std::vector<std::uint8_t>{'G', 'I', 'F'}, "не е картина"},
    };
    for (const auto& [bytes, message] : cases) {
        const auto read =
            read_moodle_test("m.xml",
                             quiz(matching("Q", picture_sub("a<img src=\"@@PLUGINFILE@@/p.png\">",
                                                            file("p.png", base64(bytes)), "b"))),
                             {});
        ASSERT_TRUE(read.ok()) << describe(read);
        const LoadResult loaded = make_test_content(*read.test, "m.xml", MemoryFiles(), decoder);
        ASSERT_EQ(loaded.errors.size(), 1U) << message;
        EXPECT_NE(loaded.errors[0].message.find(message), std::string::npos)
            << loaded.errors[0].message;
        EXPECT_EQ(loaded.errors[0].where.line, 4);
    }
}

class MoodleBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(MoodleBadInput, IsRefusedWithWhereAndHowToMendIt) {
    // Each row gives a name, the bytes, an expected line and column, and a fragment of the
    // message. expect_error checks the result against them.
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
        BadInput{"subquestion_only_a_picture",
                 quiz(matching("Q", sub("a", "b") +
                                        picture_sub("<p><img src=\"@@PLUGINFILE@@/x.png\"></p>",
                                                    file("x.png", "AAAA"), "c"))),
                 5, 28, "само картина"},
        BadInput{"embedded_file_missing",
                 quiz(matching("Q", picture_sub("a <img src=\"@@PLUGINFILE@@/x.png\">",
                                                file("y.png", "AAAA"), "c"))),
                 4, 28, "няма вграден файл с това име (<file name=\"x.png\">)"},
        BadInput{"embedded_file_not_base64",
                 quiz(matching("Q", "\n" + picture_sub("a <img src=\"@@PLUGINFILE@@/x.png\">",
                                                       file("x.png", "iVBO*w=="), "c"))),
                 5, 87, "не е правилен base64 (знак 5"},
        BadInput{"embedded_file_cut_short",
                 quiz(matching("Q", picture_sub("a <img src=\"@@PLUGINFILE@@/x.png\">",
                                                file("x.png", "iVBOw"), "c"))),
                 4, 87, "не е правилен base64"},
        BadInput{
            "picture_from_the_web",
            quiz(matching("Q", picture_sub("a <img src=\"https://example.org/x.png\">", "", "c"))),
            4, 28, "не е вградена във файла"},
        BadInput{"two_pictures",
                 quiz(matching("Q", picture_sub("a <img src=\"@@PLUGINFILE@@/x.png\"><img "
                                                "src=\"@@PLUGINFILE@@/y.png\">",
                                                "", "c"))),
                 4, 28, "2 картини"},
        BadInput{"picture_in_the_question_text",
                 quiz("<question type=\"matching\"><name><text>Q</text></name>\n<questiontext "
                      "format=\"html\"><text>&lt;img src=\"@@PLUGINFILE@@/x.png\"&gt;</text>"
                      "</questiontext>\n" +
                      sub("a", "b") + "</question>\n"),
                 4, 1, "Условието на въпроса има картина"},
        BadInput{"doctype", "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [<!ENTITY a \"b\">]>\n<quiz/>",
                 2, 1, "DOCTYPE"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace kiv::content::files
