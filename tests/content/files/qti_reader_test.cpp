/*
 * Tests read_qti_test on a single QTI 2.1 or 2.2 assessment item holding a matchInteraction,
 * turned into an AuthoredTest. Item builds the item's text from replaceable pieces with defaults,
 * so each test or table row overrides only the piece it is about, through designated initialisers.
 * Pairs come from the values of the correct response, choices named in no value become left_only
 * or right_only, and the prompt becomes the instruction. The table of bad items expects each
 * refusal at a line and column of the item's text, with part of the sentence that explains it.
 */
#include "content/files/import_text.h"
#include "content/files/qti/qti_reader.h"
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

// Each field is spliced into xml() verbatim, so a field that adds or removes lines moves every
// later line number the checks rely on.
struct Item {
    std::string namespace_uri = "http://www.imsglobal.org/xsd/imsqti_v2p1";
    std::string base_type = "directedPair";
    // L1 and L2 both go to R1 and L3 to R2; L4 and R3 are in no value, which makes them the
    // phrases without a partner.
    std::string values = "<value>L1 R1</value><value>L2 R1</value><value>L3 R2</value>";
    // L2's text holds markup and is expected to read as plain "two".
    std::string left =
        "<simpleAssociableChoice identifier=\"L1\">one</simpleAssociableChoice>\n"
        "<simpleAssociableChoice identifier=\"L2\">t<b>w</b>o</simpleAssociableChoice>\n"
        "<simpleAssociableChoice identifier=\"L3\">three</simpleAssociableChoice>\n"
        "<simpleAssociableChoice identifier=\"L4\">four</simpleAssociableChoice>\n";
    // R1's italic is dropped from the text, giving "odd number".
    std::string right = "<simpleAssociableChoice identifier=\"R1\">odd <i>number</i>"
                        "</simpleAssociableChoice>\n"
                        "<simpleAssociableChoice identifier=\"R2\">prime</simpleAssociableChoice>\n"
                        "<simpleAssociableChoice identifier=\"R3\">zero</simpleAssociableChoice>\n";
    // The emphasis is dropped and the break becomes "\r\n"; the instruction also ends in "\r\n".
    std::string prompt = "<prompt>Match <em>each</em> number.<br/>Some stay alone.</prompt>";

    std::string xml() const {
        return "<?xml version=\"1.0\"?>\n<assessmentItem xmlns=\"" + namespace_uri +
               "\" identifier=\"i\" title=\"Numbers\">\n"
               "<responseDeclaration identifier=\"RESPONSE\" cardinality=\"multiple\" baseType=\"" +
               base_type + "\">\n<correctResponse>\n" + values +
               "\n</correctResponse>\n"
               "<mapping defaultValue=\"0\"><mapEntry mapKey=\"L1 R1\" "
               "mappedValue=\"5\"/></mapping>\n"
               "</responseDeclaration>\n<itemBody><div>\n"
               "<matchInteraction responseIdentifier=\"RESPONSE\" maxAssociations=\"4\">\n" +
               prompt + "\n<simpleMatchSet>\n" + left + "</simpleMatchSet>\n<simpleMatchSet>\n" +
               right +
               "</simpleMatchSet>\n</matchInteraction>\n</div></itemBody>\n</assessmentItem>\n";
    }
};

TEST(QtiTest, PairsFromTheCorrectResponseAndPhrasesWithoutPartner) {
    for (const char* ns :
         {"http://www.imsglobal.org/xsd/imsqti_v2p1", "http://www.imsglobal.org/xsd/imsqti_v2p2"}) {
        Item item;
        item.namespace_uri = ns;
        const auto result = read_qti_test("i.xml", item.xml());
        ASSERT_TRUE(result.ok()) << describe(result);
        const AuthoredTest& test = *result.test;
        EXPECT_EQ(test.title, "Numbers");
        // The emphasis is gone, and the break and the end of the prompt each give "\r\n".
        EXPECT_EQ(test.instruction, "Match each number.\r\nSome stay alone.\r\n");
        // R1 is offered to L1 and to L2: the same right text in two pairs.
        EXPECT_EQ(lefts(test), (std::vector<std::string>{"one", "two", "three"}));
        EXPECT_EQ(rights(test), (std::vector<std::string>{"odd number", "odd number", "prime"}));
        EXPECT_EQ(testing::texts(test.left_only), std::vector<std::string>{"four"});
        EXPECT_EQ(testing::texts(test.right_only), std::vector<std::string>{"zero"});
        EXPECT_EQ(test.pairs[1].where.line, 14);
    }
}

// With baseType pair the order inside a value is free, so "R2 L1" still gives one: prime; with
// directedPair the same order is refused as reversed.
TEST(QtiTest, UndirectedPairsMayNameTheRightChoiceFirst) {
    Item item;
    item.base_type = "pair";
    item.values = "<value>R2 L1</value>";
    const auto result = read_qti_test("i.xml", item.xml());
    ASSERT_TRUE(result.ok()) << describe(result);
    EXPECT_EQ(lefts(*result.test), std::vector<std::string>{"one"});
    EXPECT_EQ(rights(*result.test), std::vector<std::string>{"prime"});
}

TEST(QtiTest, TheSamePairTwiceIsOnePair) {
    Item item;
    // Spaces around and between the identifiers do not matter: both values name L1 and R1, and
    // they collapse into one pair.
    item.values = "<value>L1 R1</value><value> L1  R1 </value>";
    const auto result = read_qti_test("i.xml", item.xml());
    ASSERT_TRUE(result.ok()) << describe(result);
    EXPECT_EQ(result.test->pairs.size(), 1u);
}

// A picture in a left choice is its item's picture, named as written and
// read from the item's folder; a choice that is only a picture is named by
// its alt text.
TEST(QtiTest, PicturesOfLeftChoices) {
    Item item;
    // L3's text sits inside an object element, whose data attribute names the picture and whose
    // content still gives the text "three".
    item.left = "<simpleAssociableChoice identifier=\"L1\">one <img src=\"pics/a%20b.png\" "
                "alt=\"x\"/></simpleAssociableChoice>\n"
                "<simpleAssociableChoice identifier=\"L2\">two</simpleAssociableChoice>\n"
                "<simpleAssociableChoice identifier=\"L3\"><object data=\"c.png\" "
                "type=\"image/png\">three</object></simpleAssociableChoice>\n";
    const auto result = read_qti_test("i.xml", item.xml());
    ASSERT_TRUE(result.ok()) << describe(result);
    const auto& pairs = result.test->pairs;
    EXPECT_EQ(lefts(*result.test), (std::vector<std::string>{"one", "two", "three"}));
    // The %20 in the source is read as a space.
    EXPECT_EQ(pairs[0].picture, "pics/a b.png");
    EXPECT_EQ(pairs[0].picture_where.line, 13);
    EXPECT_EQ(pairs[1].picture, "");
    EXPECT_EQ(pairs[2].picture, "c.png");
    // A lone item only names its picture; no bytes are carried, unlike a pair read from a package.
    EXPECT_EQ(pairs[2].carried_picture, nullptr);
}

// Turns an Item's text into a table row, so rows can be written with designated initialisers.
BadInput bad(const char* name, Item item, int line, int column, const char* part) {
    return BadInput{name, item.xml(), line, column, part};
}

// The item's text with every `from` replaced by `to`.
std::string replaced(std::string xml, const std::string& from, const std::string& to) {
    // Searching again after the inserted text keeps a `to` that contains `from` from being
    // replaced again; response_declared_twice inserts text that begins with
    // "</responseDeclaration>\n" and would otherwise loop forever.
    for (std::size_t at = xml.find(from); at != std::string::npos;
         at = xml.find(from, at + to.size()))
        xml.replace(at, from.size(), to);
    return xml;
}

class QtiBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(QtiBadInput, IsRefusedWithWhereAndHowToMendIt) {
    // Every row is read under the name bad.xml, which the error must carry together with the row's
    // line, column and part of the message.
    expect_error(read_qti_test("bad.xml", GetParam().bytes), GetParam(), "bad.xml");
}

// Columns count characters from 1: `<simpleAssociableChoice identifier="L1">` is 40 characters, so
// an img right after it stands at 41; with "a" and an 18-character first img in between, the
// second picture of two_pictures stands at 60, and after "one " the web picture stands at 45.
INSTANTIATE_TEST_SUITE_P(
    Errors, QtiBadInput,
    ::testing::Values(
        bad("left_paired_twice", Item{.values = "<value>L1 R1</value>\n<value>L1 R2</value>"}, 6, 1,
            "и с „R1“, и с „R2“"),
        bad("unknown_left", Item{.values = "<value>L9 R1</value>"}, 5, 1, "„L9“, а в левия"),
        bad("unknown_right", Item{.values = "<value>L1 R9</value>"}, 5, 1, "„R9“, а в десния"),
        bad("reversed_directed_pair", Item{.values = "<value>R1 L1</value>"}, 5, 1, "обърната"),
        bad("value_not_two_identifiers", Item{.values = "<value>L1</value>"}, 5, 1,
            "два идентификатора"),
        bad("no_correct_response", Item{.values = ""}, 3, 1, "correctResponse"),
        bad("undirected_other_type", Item{.base_type = "identifier"}, 3, 1, "directedPair"),
        bad("duplicate_identifier",
            Item{.values = "<value>L1 R1</value>",
                 .left = "<simpleAssociableChoice identifier=\"L1\">a</simpleAssociableChoice>\n"
                         "<simpleAssociableChoice identifier=\"L1\">b</simpleAssociableChoice>\n"},
            14, 1, "два избора"),
        // One identifier in both sets: a pair naming it could mean either.
        bad("identifier_in_both_sets",
            Item{.right = "<simpleAssociableChoice identifier=\"L2\">x</simpleAssociableChoice>\n"
                          "<simpleAssociableChoice identifier=\"R1\">y</simpleAssociableChoice>\n"
                          "<simpleAssociableChoice identifier=\"R2\">z</simpleAssociableChoice>\n"},
            19, 1, "два избора"),
        bad("choice_without_text",
            Item{
                .values = "<value>L1 R1</value>",

                .left =
                    "<simpleAssociableChoice identifier=\"L1\"> <b></b> </simpleAssociableChoice>"},
            13, 1, "няма текст"),
        bad("choice_only_a_picture",
            Item{.values = "<value>L1 R1</value>",
                 .left = "<simpleAssociableChoice identifier=\"L1\"><img "
                         "src=\"a.png\"/></simpleAssociableChoice>"},
            13, 41, "само картина"),
        bad("picture_in_a_right_choice",
            Item{.right = "<simpleAssociableChoice identifier=\"R1\"><img src=\"a.png\" "
                          "alt=\"a\"/></simpleAssociableChoice>\n"
                          "<simpleAssociableChoice identifier=\"R2\">b</simpleAssociableChoice>\n"},
            19, 41, "в десния списък има картина"),
        bad("two_pictures",
            Item{.values = "<value>L1 R1</value>",
                 .left = "<simpleAssociableChoice identifier=\"L1\">a<img src=\"a.png\"/><img "
                         "src=\"b.png\"/></simpleAssociableChoice>"},
            13, 60, "2 картини"),
        bad("picture_in_the_prompt", Item{.prompt = "<prompt>a<img src=\"x.png\"/></prompt>"}, 11,
            10, "Условието (prompt) има картина"),
        bad("picture_from_the_web",
            Item{.left =
                     "<simpleAssociableChoice identifier=\"L1\">one <img "
                     "src=\"https://example.org/a.png\"/></simpleAssociableChoice>\n"
                     "<simpleAssociableChoice identifier=\"L2\">two</simpleAssociableChoice>\n"
                     "<simpleAssociableChoice identifier=\"L3\">three</simpleAssociableChoice>\n"},
            13, 45, "не взема картини от интернет"),
        bad("picture_of_a_phrase_without_partner",
            Item{
                .left = "<simpleAssociableChoice identifier=\"L1\">one</simpleAssociableChoice>\n"
                        "<simpleAssociableChoice identifier=\"L2\">two</simpleAssociableChoice>\n"
                        "<simpleAssociableChoice identifier=\"L3\">three</simpleAssociableChoice>\n"
                        "<simpleAssociableChoice identifier=\"L4\">four <img "
                        "src=\"a.png\"/></simpleAssociableChoice>\n"},
            16, 46, "няма двойка"),
        bad("other_namespace", Item{.namespace_uri = "http://www.imsglobal.org/xsd/imsqti_v3p0"}, 2,
            1, "QTI 2.1 или 2.2"),
        BadInput{"no_match_interaction",
                 "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p2\">"
                 "<itemBody><choiceInteraction/></itemBody></assessmentItem>",
                 1, 1, "matchInteraction"},
        BadInput{"one_match_set",
                 "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p2\">"
                 "<itemBody><matchInteraction><simpleMatchSet/></matchInteraction></itemBody>"
                 "</assessmentItem>",
                 1, 76, "точно два"},
        // A matchInteraction of another vocabulary is not QTI's, whatever its
        // local name.
        BadInput{"match_interaction_in_another_namespace",
                 replaced(replaced(Item{}.xml(), "<matchInteraction ",
                                   "<m:matchInteraction xmlns:m=\"urn:example:other\" "),
                          "</matchInteraction>", "</m:matchInteraction>"),
                 10, 1, "urn:example:other"},
        BadInput{"response_declared_twice",
                 replaced(Item{}.xml(), "</responseDeclaration>\n",
                          "</responseDeclaration>\n<responseDeclaration identifier=\"RESPONSE\" "
                          "baseType=\"directedPair\"><correctResponse><value>L4 R3</value>"
                          "</correctResponse></responseDeclaration>\n"),
                 9, 1, "(първият е на ред 3)"},
        BadInput{"missing_response_declaration",
                 "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p1\">\n"
                 "<itemBody><matchInteraction responseIdentifier=\"R\"><simpleMatchSet/>"
                 "<simpleMatchSet/></matchInteraction></itemBody></assessmentItem>",
                 2, 11, "responseDeclaration"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace kiv::content::files
