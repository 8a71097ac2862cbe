// A file that nests a million levels deep ends no reader for want of stack:
// each kind is refused at the level past its limit, with the place and the
// words of its limit, or read flat where its format does not nest.
#include "content/files/import.h"
#include "content/files/kiv/toml_mistakes.h"
#include "content/files/limits.h"
#include "import_test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::content::files {
namespace {

constexpr std::size_t kLevels = 1'000'000;

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string dotted(std::size_t parts) {
    return "a" + repeated(".a", parts - 1);
}

const std::string xml_declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string moodle_start = "<quiz><question type=\"matching\">";
const std::string qti_start =
    "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p1\" identifier=\"x\" "
    "title=\"t\"><itemBody>";

struct DeepFile {
    const char* name;
    const char* file_name;
    std::function<std::string()> bytes;
    int line; // 0: the whole file
    int column;
    const char* message;
};

void PrintTo(const DeepFile& c, std::ostream* out) {
    *out << c.name;
}

// Every level counts one column per character of its piece: the limit's
// place is where the first level past it starts.
int past(std::size_t first_column, std::size_t piece, std::size_t levels_before) {
    return static_cast<int>(first_column + piece * levels_before);
}

const std::string toml_words =
    "вложени на повече от " + std::to_string(limits::toml_depth) + " нива";
const std::string xml_words = "вложени на повече от " + std::to_string(limits::xml_depth) + " нива";
constexpr std::size_t toml_levels = limits::toml_depth;
// quiz and question, assessmentItem and itemBody stand around the nesting.
constexpr std::size_t xml_levels = limits::xml_depth - 2;

const DeepFile deep_files[] = {
    {"TomlListsClosed", "d.toml",
     [] { return "title = " + repeated("[", kLevels) + repeated("]", kLevels) + "\n"; }, 1,
     past(9, 1, toml_levels), toml_words.c_str()},
    {"TomlListsNeverClosed", "d.toml", [] { return "title = " + repeated("[", kLevels); }, 1,
     past(9, 1, toml_levels), toml_words.c_str()},
    // A list on a line of its own holds no '[' that starts a table name.
    {"TomlListsOverLines", "d.toml",
     [] { return "title = \"t\"\nk = [\n" + repeated("[\n", kLevels); }, 2 + toml_levels, 1,
     toml_words.c_str()},
    {"TomlInlineTables", "d.toml",
     [] {
         return "title = \"t\"\na = " + repeated("{ b = ", kLevels) + "1" + repeated(" }", kLevels);
     },
     2, past(5, 6, toml_levels), toml_words.c_str()},
    // toml++ builds a table per part of a dotted key, and walks them by
    // calling itself.
    {"TomlDottedKey", "d.toml", [] { return "title = \"t\"\n" + dotted(kLevels) + " = 1\n"; }, 2,
     past(2, 2, toml_levels), toml_words.c_str()},
    {"TomlDottedTableName", "d.toml", [] { return "title = \"t\"\n[" + dotted(kLevels) + "]\n"; },
     2, past(3, 2, toml_levels - 1), toml_words.c_str()},
    // The keys below [x.y] nest in its two tables.
    {"TomlListsBelowATableName", "d.toml",
     [] { return "title = \"t\"\n[x.y]\nk = " + repeated("[", kLevels) + "\n"; }, 3,
     past(5, 1, toml_levels - 2), toml_words.c_str()},
    {"MoodleElements", "d.xml",
     [] { return xml_declaration + moodle_start + repeated("<b>", kLevels); }, 2,
     past(moodle_start.size() + 1, 3, xml_levels), xml_words.c_str()},
    {"MoodleElementsClosed", "d.xml",
     [] {
         return xml_declaration + moodle_start + repeated("<b>", kLevels) +
                repeated("</b>", kLevels) + "</question></quiz>\n";
     },
     2, past(moodle_start.size() + 1, 3, xml_levels), xml_words.c_str()},
    {"QtiElements", "d.xml",
     [] {
         return xml_declaration + qti_start + repeated("<div>", kLevels) +
                repeated("</div>", kLevels) + "</itemBody></assessmentItem>\n";
     },
     2, past(qti_start.size() + 1, 5, xml_levels), xml_words.c_str()},
    // GIFT's answer block runs from a '{' to the next '}': braces in it do
    // not nest, and the block is read like any other.
    {"GiftBracesNeverClosed", "d.gift",
     [] { return "::Т::Свържете. " + repeated("{", kLevels) + "\n"; }, 1, 16,
     "не е затворен: блокът с отговори, отворен на ред 1, колона 16"},
    {"GiftBracesClosed", "d.gift",
     [] { return "::Т::Свържете. " + repeated("{", kLevels) + repeated("}", kLevels) + "\n"; }, 0,
     0, "нито един за свързване"},
};

class DeepFiles : public ::testing::TestWithParam<DeepFile> {};

TEST_P(DeepFiles, AreRefusedAtTheLevelPastTheLimit) {
    const DeepFile& c = GetParam();
    const ReadResult result = read_authored_test(c.file_name, c.bytes(), {});
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(result.errors.size(), 1u) << testing::describe(result);
    const LoadError& error = result.errors.front();
    EXPECT_EQ(error.file, c.file_name);
    EXPECT_EQ(error.where.line, c.line) << error.message;
    EXPECT_EQ(error.where.column, c.column) << error.message;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DeepFiles, ::testing::ValuesIn(deep_files),
                         [](const auto& row) { return std::string(row.param.name); });

// The scanner that explains the TOML parser's errors is handed any text the
// parser refused: it stops counting at the limit too, where the reader would.
TEST(TomlMistakes, DeepListsAndTablesAreNamedAtTheLevelPastTheLimit) {
    struct Case {
        std::string text;
        int column;
    };
    const Case cases[] = {
        {"title = " + repeated("[", kLevels), past(9, 1, toml_levels)},
        {"title = " + repeated("[\"x\", ", kLevels), past(9, 6, toml_levels)},
        {"a = " + repeated("{ b = ", kLevels), past(5, 6, toml_levels)},
        {"a = " + repeated("{ b = [", kLevels), past(5, 7, toml_levels / 2)},
    };
    for (const Case& c : cases) {
        const TomlMistake mistake = explain_toml_error(c.text, {});
        EXPECT_EQ(mistake.where.line, 1) << c.text.substr(0, 40);
        EXPECT_EQ(mistake.where.column, c.column) << c.text.substr(0, 40);
        EXPECT_NE(mistake.message.find(toml_words), std::string::npos) << mistake.message;
    }
}

// Nesting of lists and dotted keys to the limit is read: only past it is a
// file refused. What is refused here is the test's own content, not depth.
TEST(DeepFiles, NestingToTheLimitIsNotRefusedForIt) {
    const std::string at_limit[] = {
        "title = " + repeated("[", toml_levels) + repeated("]", toml_levels) + "\n",
        "title = \"t\"\n" + dotted(toml_levels + 1) + " = 1\n",
        "title = \"t\"\n[" + dotted(toml_levels) + "]\n",
        "title = \"t\"\n[x.y]\nk = " + repeated("[", toml_levels - 2) +
            repeated("]", toml_levels - 2) + "\n",
        // Dots in values and in texts are no tables.
        "title = \"t\"\nk = [" + repeated("1.5, ", 1000) + "]\nm = \"" + repeated(".[{", 1000) +
            "\"\n",
    };
    for (const std::string& text : at_limit) {
        const ReadResult result = read_authored_test("d.toml", text, {});
        for (const LoadError& error : result.errors)
            EXPECT_EQ(error.message.find(toml_words), std::string::npos)
                << text.substr(0, 60) << ": " << error.message;
    }
}

// Moodle's HTML in a question's text is turned into lines without a tree:
// a million open tags are passed over like one.
TEST(DeepFiles, HtmlInAMoodleTextIsReadFlat) {
    const std::string subquestion = "<subquestion format=\"html\"><text><![CDATA[" +
                                    repeated("<b>", kLevels) + "а" + repeated("</b>", kLevels) +
                                    "]]></text><answer><text>б</text></answer></subquestion>"
                                    "<subquestion format=\"html\"><text>в</text><answer><text>г"
                                    "</text></answer></subquestion>";
    const std::string quiz = xml_declaration +
                             "<quiz><question type=\"matching\"><name><text>Т</text></name>"
                             "<questiontext format=\"html\"><text>Свържете.</text></questiontext>" +
                             subquestion + "</question></quiz>\n";
    const ReadResult result = read_authored_test("d.xml", quiz, {});
    ASSERT_TRUE(result.ok()) << testing::describe(result);
    EXPECT_EQ(testing::lefts(*result.test), (std::vector<std::string>{"а", "в"}));
}

} // namespace
} // namespace kiv::content::files
