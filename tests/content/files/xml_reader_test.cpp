#include "content/files/import_text.h"
#include "content/files/limits.h"
#include "content/files/xml/xml_reader.h"
#include "support/scratch_folder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace kiv::content::files {
namespace {

TEST(XmlReader, TreeWithNamespacesAttributesTextAndPlaces) {
    const auto document =
        parse_xml("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!-- a comment -->\n"
                  "<r xmlns=\"urn:a\" xmlns:b=\"urn:b\">\n"
                  "  <b:c id=\"x &amp; y\">Ж &lt;1&gt; &#x416;<![CDATA[<p>]]></b:c>\n"
                  "  <e\n"
                  "     k=\"v\"/>\n"
                  "</r>");
    ASSERT_FALSE(document.error) << document.error->message;
    const XmlNode& root = *document.root;
    EXPECT_EQ(root.name, "r");
    EXPECT_EQ(root.namespace_uri, "urn:a");
    EXPECT_EQ(root.where.line, 3);
    EXPECT_EQ(root.where.column, 1);
    const XmlNode* c = root.child("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->namespace_uri, "urn:b");
    ASSERT_NE(c->attribute("id"), nullptr);
    EXPECT_EQ(*c->attribute("id"), "x & y");
    EXPECT_EQ(c->text_content(), "Ж <1> Ж<p>");
    EXPECT_EQ(c->where.line, 4);
    EXPECT_EQ(c->where.column, 3);
    const XmlNode* e = root.child("e");
    ASSERT_NE(e, nullptr);
    // A tag over several lines stands where its '<' does.
    EXPECT_EQ(e->where.line, 5);
    EXPECT_EQ(e->where.column, 3);
    EXPECT_EQ(*e->attribute("k"), "v");
    EXPECT_EQ(root.children_named("c").size(), 1u);
}

struct RefusedXml {
    const char* name;
    std::string bytes;
    const char* message_part;
    int line;
};

void PrintTo(const RefusedXml& c, std::ostream* out) {
    *out << c.name;
}

class XmlRefused : public ::testing::TestWithParam<RefusedXml> {};

TEST_P(XmlRefused, WithAClearError) {
    const auto document = parse_xml(GetParam().bytes);
    ASSERT_FALSE(document.root.has_value());
    ASSERT_TRUE(document.error.has_value());
    EXPECT_NE(document.error->message.find(GetParam().message_part), std::string::npos)
        << document.error->message;
    EXPECT_EQ(document.error->where.line, GetParam().line) << document.error->message;
}

std::string nested(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += "<a>";
    }
    for (std::size_t i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

std::string repeated(std::string_view piece, std::size_t n) {
    std::string text;
    text.reserve(piece.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        text += piece;
    return text;
}

// An element with n attributes, each declaring a namespace when asked.
std::string attributes(std::size_t n, bool declarations) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text += (declarations ? " xmlns:p" : " a") + std::to_string(i) + "='u'";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, XmlRefused,
    ::testing::Values(
        RefusedXml{"billion_laughs",
                   "<?xml version=\"1.0\"?>\n"
                   "<!DOCTYPE lolz [\n"
                   " <!ENTITY lol \"lol\">\n"
                   " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                   " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
                   " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
                   "]>\n"
                   "<quiz>&lol3;</quiz>",
                   "DOCTYPE", 2},
        RefusedXml{"doctype_without_subset", "<!DOCTYPE quiz SYSTEM \"quiz.dtd\">\n<quiz/>",
                   "DOCTYPE", 1},
        RefusedXml{"unclosed_element", "<quiz>\n<question>\n</quiz>", "отвореният елемент", 3},
        RefusedXml{"empty", "\n", "празен", 0},
        RefusedXml{"too_deep", nested(limits::xml_depth + 1), "нива", 1},
        RefusedXml{"too_large", std::string(limits::file_bytes + 1, ' '), "MiB", 0},
        RefusedXml{"attributes_over_limit",
                   "<quiz>\n<q" + attributes(limits::xml_attributes + 1, false) + "/></quiz>",
                   "атрибута", 2},
        // Declarations spread over elements count together.
        RefusedXml{"namespace_declarations_over_limit",
                   "<quiz" + attributes(limits::xml_namespace_declarations / 2, true) +
                       ">\n<q xmlns='v'" +
                       attributes(limits::xml_namespace_declarations / 2, true) + "/></quiz>",
                   "xmlns", 2},
        RefusedXml{"references_in_one_text_over_limit",
                   "<quiz>\n<q>" + repeated("&amp;", limits::xml_references_in_a_text + 1) +
                       "</q></quiz>",
                   "&amp;", 2}),
    [](const auto& row) { return std::string(row.param.name); });

// The slips of a hand-edited file: libxml2 and XmlLite word them and place
// them each their own way, so both programs tell them from the text, in the
// same sentence at the same place (this table runs under Wine as well).
struct XmlSlip {
    const char* name;
    const char* bytes;
    int line;
    int column;
    const char* message; // the start of the sentence
};

void PrintTo(const XmlSlip& c, std::ostream* out) {
    *out << c.name;
}

class XmlSlips : public ::testing::TestWithParam<XmlSlip> {};

TEST_P(XmlSlips, AreToldTheSameByEveryParser) {
    const XmlSlip& slip = GetParam();
    const auto document = parse_xml(slip.bytes);
    ASSERT_FALSE(document.root.has_value());
    ASSERT_TRUE(document.error.has_value());
    const std::string& message = document.error->message;
    EXPECT_EQ(message.rfind(slip.message, 0), 0u) << message;
    EXPECT_EQ(document.error->where.line, slip.line) << message;
    EXPECT_EQ(document.error->where.column, slip.column) << message;
    EXPECT_NE(message.find("Или изнесете файла отново"), std::string::npos) << message;
    EXPECT_EQ(message.find("XmlLite"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, XmlSlips,
    ::testing::Values(
        XmlSlip{"element_never_closed", "<quiz>\n<question>\n", 2, 1,
                "Елементът <question>, отворен на ред 2, не е затворен до края на файла. "
                "Добавете </question>"},
        XmlSlip{"closed_by_another_name", "<quiz>\n<name>Столици</nmae>\n</quiz>", 2, 14,
                "Тук стои </nmae>, а отвореният елемент е <name> от ред 2."},
        XmlSlip{"bare_ampersand", "<quiz>\n<name>Том & Джери</name>\n</quiz>", 2, 11,
                "Знакът „&“ в текста започва име на знак като &amp;. За самия знак пишете "
                "&amp;."},
        XmlSlip{"bare_less_than", "<quiz>\n<name>2 < 3</name>\n</quiz>", 2, 9,
                "Знакът „<“ в текста започва таг. За самия знак пишете &lt;"},
        XmlSlip{"attribute_without_quotes", "<quiz>\n<question type=matching/>\n</quiz>", 2, 16,
                "Стойността на атрибута „type“ на <question> трябва да е в кавички"},
        XmlSlip{"comment_never_closed", "<quiz>\n<!-- бележка\n</quiz>\n", 2, 1,
                "Коментарът „<!--“, отворен на ред 2, не е затворен с „-->“."},
        XmlSlip{"tag_never_closed", "<quiz>\n<name\n</quiz>\n", 2, 1,
                "Тагът <name, започнат на ред 2, не е затворен с „>“."},
        XmlSlip{"text_after_the_root", "<quiz></quiz>\nтекст\n", 2, 1,
                "След края на коренния елемент </quiz> има още текст."}),
    [](const auto& row) { return std::string(row.param.name); });

// libxml2 quotes the file in its messages, cut after some bytes, perhaps
// inside a character; the message stays UTF-8 (the Moodle and QTI fuzz
// targets' finding).
TEST(XmlReader, ParserMessageQuotingTheFileStaysUtf8) {
    std::string comment = "<quiz>\n<!--";
    for (int i = 0; i < 200; ++i) {
        comment += "ж";
    }
    for (int offset = 0; offset < 2; ++offset) {
        const auto document = parse_xml(comment.substr(0, comment.size() - offset));
        ASSERT_TRUE(document.error.has_value());
        EXPECT_EQ(invalid_utf8_offset(document.error->message), std::string_view::npos);
    }
    // Nor does a sentence told from the text that quotes a name holding a
    // byte of no character (the Moodle fuzz target's finding).
    const auto slip = parse_xml("<quiz>\n<\xBC\xD0\xB5 \xD0\xB8=x/></quiz>");
    ASSERT_TRUE(slip.error.has_value());
    EXPECT_EQ(invalid_utf8_offset(slip.error->message), std::string_view::npos)
        << slip.error->message;
}

// Bytes that do not hold the encoding the file declares (or an encoding no
// one knows): the teacher gets one error, and the parser's own reports never reach the program's
// stderr (where the fuzz runs found libxml2 writing "encoding error" lines).
TEST(XmlReader, WrongEncodingIsOneErrorAndNothingOnStderr) {
    for (const std::string& bytes :
         {std::string("<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<quiz>Час</quiz>"),
          std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\xFF\xFE\0\0</quiz>", 56),
          std::string("<?xml version=\"1.0\" encoding=\"x-nonesuch\"?>\n<quiz/>")}) {
        ::testing::internal::CaptureStderr();
        const auto document = parse_xml(bytes);
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(document.root.has_value());
        ASSERT_TRUE(document.error.has_value());
        EXPECT_EQ(written, "");
#ifndef _WIN32
        // libxml2 tells a failed decoding apart; the teacher hears of the
        // encoding, not of where the parser lost its way.
        EXPECT_NE(document.error->message.find("кодирането"), std::string::npos)
            << document.error->message;
#endif
    }
}

// What is not XML, or names an entity no one declared, gives no tree. (Wine's
// XmlLite lets an undeclared entity through, unexpanded; Windows' and
// libxml2 refuse it.)
TEST(XmlReader, TextAndUndeclaredEntitiesGiveNoTree) {
    const auto text = parse_xml("just text");
    EXPECT_FALSE(text.root.has_value());
    ASSERT_TRUE(text.error.has_value());
    EXPECT_NE(text.error->message.find("XML"), std::string::npos);

    const auto entity = parse_xml("<quiz>\n&secret;</quiz>");
    if (entity.root) {
        std::printf("XmlLite read an undeclared entity as \"%s\"\n",
                    entity.root->text_content().c_str());
    }
#ifndef _WIN32
    ASSERT_TRUE(entity.error.has_value());
    EXPECT_EQ(entity.error->message.rfind("„&secret;“ не е знак, който XML познава (познати са "
                                          "само &lt; &gt; &amp; &quot; &apos;). Пишете самия "
                                          "знак или номера му, например &#160; за &nbsp;.",
                                          0),
              0u)
        << entity.error->message;
    EXPECT_EQ(entity.error->where.line, 2);
    EXPECT_EQ(entity.error->where.column, 1);
#endif
}

// Many elements on one long line, letters of two bytes between them: each
// stands at its own column, counted in characters, however far along. (Wine's
// XmlLite, whose columns Kiv takes as they come, counts one more past the
// first 16 Ki characters of a line.)
TEST(XmlReader, ColumnsOnALongLineAreExact) {
#ifdef _WIN32
    constexpr int slack = 1;
#else
    constexpr int slack = 0;
#endif
    constexpr int elements = 5000;
    std::string bytes = "<r>";
    for (int i = 0; i < elements; ++i) {
        bytes += "ж<b/>";
    }
    bytes += "<c/></r>";
    const auto document = parse_xml(bytes);
    ASSERT_TRUE(document.root.has_value()) << document.error->message;
    const auto b = document.root->children_named("b");
    ASSERT_EQ(b.size(), static_cast<std::size_t>(elements));
    for (const int k : {0, 1, 3276, elements - 1}) {
        EXPECT_NEAR(b[static_cast<std::size_t>(k)]->where.column, 5 + 5 * k, slack) << k;
    }
    const XmlNode* c = document.root->child("c");
    EXPECT_EQ(c->where.line, 1);
    EXPECT_NEAR(c->where.column, 4 + 5 * elements, slack);
}

TEST(XmlReader, DepthUpToTheLimitIsRead) {
    const auto document = parse_xml(nested(limits::xml_depth));
    EXPECT_TRUE(document.root.has_value()) << document.error->message;
}

// Exactly as many attributes and declarations as allowed are read; an '='
// in a comment, a CDATA section, a processing instruction or an attribute's
// value is no attribute, and a '>' in a value ends no tag.
TEST(XmlReader, AttributesAndDeclarationsUpToTheLimitAreRead) {
    const std::string equals(2 * limits::xml_attributes, '=');
    const std::string bytes = "<?pi " + equals + "?><quiz" +
                              attributes(limits::xml_namespace_declarations, true) + ">\n<!-- " +
                              equals + " --><q v='>" + equals + "'" +
                              attributes(limits::xml_attributes - 1, false) + "><![CDATA[" +
                              equals + "]]>" + equals + "</q></quiz>";
    const auto document = parse_xml(bytes);
    ASSERT_TRUE(document.root.has_value()) << document.error->message;
    const XmlNode* q = document.root->child("q");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->attributes.size(), limits::xml_attributes);
    EXPECT_EQ(*q->attribute("v"), ">" + equals);
}

// As many references in one text as allowed are read, and texts are counted
// each on its own, not together.
TEST(XmlReader, ReferencesUpToTheLimitInEachTextAreRead) {
    const std::string full = repeated("&lt;", limits::xml_references_in_a_text);
    const auto document = parse_xml("<quiz><q>" + full + "</q><q>" + full + "</q></quiz>");
    ASSERT_TRUE(document.root.has_value()) << document.error->message;
    EXPECT_EQ(document.root->children_named("q").back()->text_content(),
              std::string(limits::xml_references_in_a_text, '<'));
}

// An external entity naming a file that exists is refused with the same
// error, and nothing of the file reaches the tree or the message.
TEST(XmlReader, ExternalEntityIsNeverRead) {
    const std::string secret_path = ::testing::TempDir() + "kiv_xxe_secret.txt";
    kiv::test_support::put_file(secret_path, "TOP-SECRET-CONTENT");
    for (const std::string& declaration :
         {"<!ENTITY xxe SYSTEM \"file://" + secret_path + "\">",
          "<!ENTITY xxe SYSTEM \"" + secret_path + "\">",
          "<!ENTITY % xxe SYSTEM \"file://" + secret_path + "\"> %xxe;"}) {
        const std::string bytes = "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n" + declaration +
                                  "\n]>\n<quiz><question><name><text>&xxe;</text></name>"
                                  "</question></quiz>";
        const auto document = parse_xml(bytes);
        ASSERT_FALSE(document.root.has_value()) << declaration;
        ASSERT_TRUE(document.error.has_value());
        EXPECT_NE(document.error->message.find("DOCTYPE"), std::string::npos);
        EXPECT_EQ(document.error->message.find("TOP-SECRET"), std::string::npos);
    }
    std::remove(secret_path.c_str());
}

} // namespace
} // namespace kiv::content::files
