/*
 * Tests how a file's kind is told and how read_authored_test hands the file to that kind's reader.
 * Content decides the kind, and the name helps only when the content says nothing. UTF-16 files
 * are either read or refused with advice for their own kind. Files of other programs are named,
 * and a question selector is allowed only where a file holds several questions. The samples in
 * examples/ are compared field by field with the tests they should give, and the table of kinds is
 * checked for being complete. Bytes come from literals or from KIV_EXAMPLES_DIR through
 * example_file, and failures print through describe.
 */
#include "content/files/file_kind.h"
#include "content/files/import.h"
#include "content/files/import_text.h"
#include "content/files/kiv/kiv_file.h"
#include "import_test_support.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kiv::content::files {
namespace {

using testing::describe;
using testing::example_file;
using testing::lefts;
using testing::rights;

// One detection case: a name for gtest, the file name passed to detect_file_kind, the bytes and
// the expected kind.
struct KindCase {
    const char* name;
    std::string file_name;
    std::string bytes;
    FileKind kind;
};

// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class FileKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FileKinds, AreToldByTheContent) {
    EXPECT_EQ(detect_file_kind(GetParam().file_name, GetParam().bytes), GetParam().kind);
}

// The namespace is what makes this QTI: qti_other_namespace uses the same element under another
// namespace and is expected to be Unknown.
const char* const kQtiItem = "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p2\"/>";

// When content speaks, it wins over the name: gift_name is GIFT although it is named .csv, and "a
// = b,c" is CSV, not TOML. Extensions count only when the content says nothing, and their case
// does not matter (.TOML, .CSV). Broken XML is the generic Xml kind, while well-formed XML with an
// unknown root is Unknown. The std::string(…, n) forms give explicit lengths because UTF-16 holds
// NULs that would end a plain literal: 2 mark bytes plus 7 two-byte characters make 16.
INSTANTIATE_TEST_SUITE_P(
    Content, FileKinds,
    ::testing::Values(
        KindCase{"toml_key", "t.txt", "# Kiv\ntitle = \"Capitals\"\n", FileKind::KivToml},
        KindCase{"toml_table", "t", "\n[[pair]]\nleft = \"a\"\n", FileKind::KivToml},
        // Content that says nothing is told by the name: Kiv's own extension, and .toml.
        KindCase{"kiv_by_name", "t.kiv", "Just some words\n", FileKind::KivToml},
        KindCase{"toml_by_name", "t.TOML", "Just some words\n", FileKind::KivToml},
        KindCase{"csv_comma", "t.txt", "left,right\na,b\n", FileKind::Csv},
        KindCase{"csv_semicolon_with_bom", "t",
                 "\xEF\xBB\xBF"
                 "a;b\n",
                 FileKind::Csv},
        KindCase{"csv_with_equals_in_a_cell", "t", "a = b,c\n", FileKind::Csv},
        KindCase{"csv_by_name_without_separator", "only.CSV", "one column\n", FileKind::Csv},
        KindCase{"gift_comment", "t.txt", "// c\nQ {=a -> b}", FileKind::Gift},
        KindCase{"gift_name", "t.csv", "::Q:: text, more {=a -> b}", FileKind::Gift},
        KindCase{"gift_block_only", "t", "Match these, please {\n=a -> b\n}", FileKind::Gift},
        KindCase{"gift_html_marker", "t", "[html]<p>Q</p>{=a -> b}", FileKind::Gift},
        KindCase{"moodle", "t.txt", "<?xml version=\"1.0\"?>\n<quiz></quiz>", FileKind::MoodleXml},
        KindCase{"qti", "t.txt", kQtiItem, FileKind::Qti},
        KindCase{"qti_other_namespace", "t.xml", "<assessmentItem xmlns=\"urn:other\"/>",
                 FileKind::Unknown},
        KindCase{"other_xml", "t.xml", "<html/>", FileKind::Unknown},
        KindCase{"broken_xml", "t.xml", "<quiz>", FileKind::Xml},
        KindCase{"plain_text", "t.txt", "Just some words\nand more.", FileKind::Unknown},
        KindCase{"utf16_xml", "t", std::string("\xFF\xFE<\0q\0u\0i\0z\0/\0>\0", 16),
                 FileKind::MoodleXml},
        KindCase{"utf16_unicode_text", "t",
                 std::string("\xFF\xFE"
                             "a\0\t\0b\0",
                             8),
                 FileKind::Csv}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReadAuthoredTest, UnknownKindListsTheKindsKivReads) {
    // Plain words and an unknown XML root each give a single error that lists every kind Kiv
    // reads; QTI appears as "2.1 или 2.2", where "или" means or.
    for (const std::string bytes : {"Just some words.", "<html><body/></html>"}) {
        const auto result = read_authored_test("x.txt", bytes, {});
        ASSERT_FALSE(result.ok());
        ASSERT_EQ(result.errors.size(), 1u);
        const std::string& message = result.errors[0].message;
        for (const char* kind : {"TOML", "CSV", "GIFT", "Moodle XML", "QTI 2.1 или 2.2"}) {
            EXPECT_NE(message.find(kind), std::string::npos) << kind << " in " << message;
        }
    }
}

TEST(ReadAuthoredTest, Utf16FilesAreReadOrAskedForInUtf8) {
    // XML in UTF-16 is XML; the parser reads its encoding.
    std::string xml;
    // A NUL after each ASCII byte makes little-endian UTF-16, matching the byte order mark added
    // below.
    for (const char c : std::string_view("<quiz/>")) {
        xml += c;
        xml += '\0';
    }
    const auto quiz = read_authored_test("q.xml", "\xFF\xFE" + xml, {});
    ASSERT_FALSE(quiz.ok());
    // The error "нито един въпрос" (no question at all) shows that the file reached the quiz
    // reader, which found <quiz/> empty.
    EXPECT_NE(quiz.errors[0].message.find("нито един въпрос"), std::string::npos) << describe(quiz);
    // A spreadsheet's "Unicode text" is read.
    const auto text = read_authored_test("t.txt",
                                         std::string("\xFF\xFE"
                                                     "a\0\t\0b\0",
                                                     8),
                                         {});
    // Tab-separated UTF-16 is read as a table, so "a" and "b" form the first pair.
    ASSERT_TRUE(text.ok()) << describe(text);
    EXPECT_EQ(text.test->pairs.at(0).right, "b");
}

// A file saved as UTF-16 is told by its content what kind it is, with or
// without a byte order mark, and asked for again in UTF-8 as that kind: a
// TOML or GIFT file is not told to become a CSV table.
TEST(ReadAuthoredTest, Utf16FilesGetAdviceForTheirOwnKind) {
    // Encodes ASCII as UTF-16 in either byte order, with or without the mark; for big-endian, the
    // NUL high byte comes first in each pair of bytes.
    const auto utf16 = [](std::string_view text, bool big_endian, bool bom) {
        std::string out = bom ? (big_endian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char c : text) {
            out += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return out;
    };
    struct Case {
        const char* name;
        std::string file;
        std::string text;
        std::string advice; // what the message says, and no "CSV" unless it is one
    };
    const std::string toml = "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n";
    const std::string gift = "::Q:: Match {\n=a -> b\n=c -> d\n}\n";
    // Three cases, two byte orders and mark or none make twelve reads; "TOML named .txt" shows
    // that the advice follows the content, not the extension.
    const Case cases[] = {
        {"TOML", "t.toml", toml, "TOML"},
        {"GIFT", "t.gift", gift, "GIFT"},
        {"TOML named .txt", "t.txt", toml, "TOML"},
    };
    for (const Case& c : cases) {
        for (const bool big_endian : {false, true}) {
            for (const bool bom : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + (big_endian ? " BE" : " LE") +
                             (bom ? " with BOM" : ""));
                const auto result = read_authored_test(c.file, utf16(c.text, big_endian, bom), {});
                ASSERT_FALSE(result.ok());
                const std::string& message = result.errors[0].message;
                EXPECT_NE(message.find("UTF-16"), std::string::npos) << describe(result);
                EXPECT_NE(message.find("UTF-8"), std::string::npos) << describe(result);
                EXPECT_NE(message.find(c.advice), std::string::npos) << describe(result);
                // Only advice for a table may mention CSV, so a TOML or GIFT file is never told to
                // become one.
                if (c.advice.find("CSV") == std::string::npos) {
                    EXPECT_EQ(message.find("CSV"), std::string::npos) << describe(result);
                }
                EXPECT_EQ(result.errors[0].where.line, 1);
                EXPECT_EQ(result.errors[0].where.column, 1);
            }
        }
    }
    // UTF-16 XML is XML, with a byte order mark or without one; its parser
    // reads the encoding (XmlLite only little-endian with the mark), and is never told to
    // become CSV.
    const std::string declared = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><quiz/>";
    // With the mark, little-endian XML reaches the quiz reader, which finds no question in
    // <quiz/>.
    const auto quiz = read_authored_test("q.xml", utf16(declared, false, true), {});
    ASSERT_FALSE(quiz.ok());
    EXPECT_NE(quiz.errors[0].message.find("нито един въпрос"), std::string::npos) << describe(quiz);
    // Without the mark, the only check, in either byte order, is that the message gives no CSV
    // advice.
    for (const bool big_endian : {false, true}) {
        const auto bare = read_authored_test("q.xml", utf16(declared, big_endian, false), {});
        ASSERT_FALSE(bare.ok());
        EXPECT_EQ(bare.errors[0].message.find("CSV"), std::string::npos) << describe(bare);
    }
}

// Excel of every age saves a table as "Unicode text": UTF-16 with tabs,
// after a byte order mark. Kiv reads it as it reads CSV UTF-8; without the
// mark, a table that starts in ASCII.
TEST(ReadAuthoredTest, Utf16TablesAreRead) {
    for (const bool bom : {true, false}) {
        // Without the mark, the table must start in ASCII ("France") for its kind to be told; with
        // the mark, Cyrillic may come first.
        const std::u16string table = bom ? u"Франция\tПариж\r\nГермания\tБерлин\r\n"
                                         : u"France\tПариж\r\nГермания\tБерлин\r\n";
        std::string bytes = bom ? "\xFF\xFE" : "";
        // Low byte, then high byte, of each UTF-16 unit gives little-endian order, as the mark
        // declares.
        for (const char16_t c : table) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        const auto result = read_authored_test("t.txt", bytes, {});
        ASSERT_TRUE(result.ok()) << describe(result);
        ASSERT_EQ(result.test->pairs.size(), 2u);
        // The right phrase must equal the narrow literal, so the reader has turned the UTF-16 text
        // into the same UTF-8 bytes.
        EXPECT_EQ(result.test->pairs[1].right, "Берлин");
    }
}

// The file of another program, taken for a table by its name, is told what
// it is and how a table is got out of it; never that it is not UTF-8.
TEST(ReadAuthoredTest, FilesOfOtherProgramsAreNamed) {
    const struct {
        const char* file;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"t.csv", std::string("PK\x03\x04\x14\0\0\0\x08\0", 10), "ZIP"},
        {"t.csv", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), "стар Office"},
        {"t.csv", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", "PDF"},
    };
    for (const auto& c : cases) {
        const auto result = read_authored_test(c.file, c.bytes, {});
        // There is exactly one error: it names the format ("стар Office" means old Office) and
        // never says "не е в UTF-8" (is not in UTF-8).
        ASSERT_EQ(result.errors.size(), 1u) << c.said;
        const std::string& message = result.errors[0].message;
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_EQ(message.find("не е в UTF-8"), std::string::npos) << message;
    }
}

TEST(ReadAuthoredTest, KivFilesGoToTheTomlReader) {
    // One file with a [[pair]] and one with a bare "left = 3" are both compared, whatever each one
    // gives.
    for (const std::string bytes :
         {"title = \"T\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n", "title = \"T\"\nleft = 3\n"}) {
        const ReadResult direct = read_kiv_file(bytes, "t.kiv");
        const ReadResult result = read_authored_test("t.kiv", bytes, {});
        // Reading through read_authored_test must give the same success, the same errors in order
        // and the same lefts as read_kiv_file itself.
        ASSERT_EQ(result.ok(), direct.ok()) << describe(result);
        ASSERT_EQ(result.errors.size(), direct.errors.size());
        for (std::size_t i = 0; i < result.errors.size(); ++i) {
            EXPECT_EQ(result.errors[i].message, direct.errors[i].message);
        }
        if (result.ok()) {
            EXPECT_EQ(result.test->title, "T");
            EXPECT_EQ(lefts(*result.test), lefts(*direct.test));
        }
    }
}

TEST(ReadAuthoredTest, QuestionSelectorOnlyForFilesWithSeveralQuestions) {
    // CSV and a single QTI item hold one question each, so any selector is refused with a pointer
    // to --question, while GIFT accepts one by name.
    const auto csv = read_authored_test("t.csv", "a,b\n", {"2"});
    ASSERT_FALSE(csv.ok());
    EXPECT_NE(csv.errors[0].message.find("--question"), std::string::npos);
    const auto qti = read_authored_test("t.xml", kQtiItem, {"1"});
    ASSERT_FALSE(qti.ok());
    EXPECT_NE(qti.errors[0].message.find("--question"), std::string::npos);
    const auto gift = read_authored_test("t.gift", "::A:: {=a -> b}\n\n::B:: {=c -> d}", {"B"});
    ASSERT_TRUE(gift.ok()) << describe(gift);
    EXPECT_EQ(gift.test->title, "B");
}

// The samples in examples/: each gives exactly the test its native twin
// holds.
struct Sample {
    const char* file;
    std::string title;
    std::string instruction;
    std::vector<std::string> lefts;
    std::vector<std::string> rights;
    // Holds one list of explanations per pair, in pair order, and an empty list means that pair
    // has none.
    std::vector<std::vector<std::string>> explanations;
    std::vector<std::string> right_only;
};

void PrintTo(const Sample& sample, std::ostream* out) {
    *out << sample.file;
}

// capitals.csv is expected to take its title from its name and to use kDefaultInstruction; Spain's
// pair has no explanation, and Geneva stands alone on the right.
const Sample kCapitals{"capitals.csv",
                       "capitals",
                       std::string(kDefaultInstruction),
                       {"France", "Germany", "Italy", "Spain", "Portugal", "Austria"},
                       {"Paris", "Berlin", "Rome", "Madrid", "Lisbon", "Vienna"},
                       {{"Paris lies on the Seine."},
                        {"Berlin lies on the Spree."},
                        {"Rome lies on the Tiber."},
                        {},
                        {"Lisbon lies where the Tagus meets the Atlantic."},
                        {"Vienna lies on the Danube."}},
                       {"Geneva"}};

// The GIFT, Moodle XML and QTI samples of the parts-of-speech test must all give this same test:
// six pairs, no explanations and one lone right phrase.
Sample parts_of_speech(const char* file) {
    return Sample{
        file,
        "Части на речта",
        "Свържете всяка дума с частта на речта, към която принадлежи.\r\n",
        {"котка", "бягам", "зелен", "река", "пиша", "весел"},
        {"съществително", "глагол", "прилагателно", "съществително", "глагол", "прилагателно"},
        std::vector<std::vector<std::string>>(6),
        {"наречие"}};
}

class Samples : public ::testing::TestWithParam<Sample> {};

TEST_P(Samples, GiveTheTestOfTheirNativeTwin) {
    const Sample& sample = GetParam();
    const std::string bytes = example_file(sample.file);
    // An empty string means the sample could not be read, which would otherwise show up only as a
    // confusing parse error.
    ASSERT_FALSE(bytes.empty()) << sample.file;
    const auto result = read_authored_test(sample.file, bytes, {});
    ASSERT_TRUE(result.ok()) << describe(result);
    const AuthoredTest& test = *result.test;
    EXPECT_EQ(test.title, sample.title);
    EXPECT_EQ(test.instruction, sample.instruction);
    EXPECT_EQ(lefts(test), sample.lefts);
    EXPECT_EQ(rights(test), sample.rights);
    std::vector<std::vector<std::string>> explanations;
    for (const auto& pair : test.pairs) {
        explanations.push_back(pair.explanation);
        // No pair of these samples has a picture.
        EXPECT_EQ(pair.picture, "");
    }
    EXPECT_EQ(explanations, sample.explanations);
    EXPECT_TRUE(test.left_only.empty());
    EXPECT_EQ(testing::texts(test.right_only), sample.right_only);
}

INSTANTIATE_TEST_SUITE_P(Examples, Samples,
                         ::testing::Values(kCapitals, parts_of_speech("chasti-na-rechta.gift"),
                                           parts_of_speech("chasti-na-rechta.moodle.xml"),
                                           parts_of_speech("chasti-na-rechta.qti.xml")),
                         [](const auto& row) {
                             // gtest takes only letters, digits and underscores in parameter
                             // names, so "chasti-na-rechta.moodle.xml" becomes
                             // "chasti_na_rechta_moodle_xml".
                             std::string name = row.param.file;
                             for (char& c : name) {
                                 c = (c == '.' || c == '-') ? '_' : c;
                             }
                             return name;
                         });

// The table of kinds is the one place a kind is added: each kind is told
// from a sample of examples/, read by its reader, and has its fuzz target.
TEST(KindsTable, EveryKindIsToldReadAndFuzzed) {
    // Six samples, one of them a zipped QTI package; the count check at the end ties the number of
    // kinds to this list.
    const std::vector<std::string> samples = {"capitals.kiv",
                                              "capitals.csv",
                                              "chasti-na-rechta.gift",
                                              "chasti-na-rechta.moodle.xml",
                                              "chasti-na-rechta.qti.xml",
                                              "znamena.qti.zip"};
    std::vector<std::string> names;
    for (const FileKindEntry& kind : file_kinds()) {
        names.emplace_back(kind.name);
        // Looking a kind up must return this very table entry, which the address comparison
        // checks.
        EXPECT_EQ(file_kind_entry(kind.kind), &kind);
        EXPECT_NE(kinds_kiv_reads().find(kind.listed_as), std::string::npos) << kind.name;
        EXPECT_FALSE(kind.usage_name.empty() || kind.usage_text.empty()) << kind.name;
        // EXPECT_NE on two booleans demands exactly one of them: a kind reads either text or XML,
        // and is told either by looks_like or by its XML root.
        EXPECT_NE(kind.read_text == nullptr, kind.read_xml == nullptr) << kind.name;
        EXPECT_NE(kind.looks_like == nullptr, kind.has_root == nullptr) << kind.name;
        // Each kind needs a fuzz source at tests/fuzz/fuzz_<fuzz_target>.cpp under KIV_SOURCE_DIR.
        const std::string fuzz_source = std::string(KIV_SOURCE_DIR) + "/tests/fuzz/fuzz_" +
                                        std::string(kind.fuzz_target) + ".cpp";
        EXPECT_TRUE(std::ifstream(fuzz_source).good()) << fuzz_source;
        bool told = false;
        for (const auto& sample : samples) {
            const std::string bytes = example_file(sample);
            // Every sample told as this kind must also read without error, and at least one sample
            // must be told as it.
            if (detect_file_kind(sample, bytes) != kind.kind) {
                continue;
            }
            told = true;
            const auto result = read_authored_test(sample, bytes, {});
            EXPECT_TRUE(result.ok()) << sample << ": " << describe(result);
        }
        EXPECT_TRUE(told) << "no sample of " << kind.name;
    }
    // Each sample is told as a single kind, and every kind needs one, so equal counts mean exactly
    // one sample per kind.
    EXPECT_EQ(names.size(), samples.size());
    // kinds_with_questions joins the kinds that can hold several questions, with the given word
    // ("или", or) before the last one.
    EXPECT_EQ(kinds_with_questions("или"), "GIFT, Moodle XML или пакет QTI");
}

} // namespace
} // namespace kiv::content::files
