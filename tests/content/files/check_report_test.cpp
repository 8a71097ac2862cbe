// What "kiv --check" and the error box show of a bad file: names and phrases
// from the file with their control characters shown, never obeyed by a
// terminal, and never cut short at a NUL.

#include "content/content.h"
#include "content/files/check_report.h"
#include "content/files/control_escapes.h"
#include "content/files/load_test_file.h"
#include "content/files/warnings.h"
#include "content/numbers.h"
#include "support/scratch_folder.h"
#include "support/test_picture_decoder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;
using namespace kiv::content::files;

namespace {

TEST(EscapeControls, ShowsEveryControlCharacterAndKeepsTheRest) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain текст", "plain текст"},
        {"\x1B]0;title\x07\x1B[2J", "\\u001B]0;title\\u0007\\u001B[2J"},
        {std::string("a\0b", 3), "a\\u0000b"},
        {"line\nnext\r\ttab", "line\\u000Anext\\u000D\\u0009tab"},
        {"del\x7F", "del\\u007F"},
        // U+0085 (next line) and U+009B (CSI), C1 controls in UTF-8.
        {"\xC2\x85x\xC2\x9B"
         "2J",
         "\\u0085x\\u009B2J"},
        // U+00A0 and U+00C2 itself are no controls.
        {"\xC2\xA0\xC3\x82", "\xC2\xA0\xC3\x82"},
        // Bytes that are no UTF-8, shown by value: a lone C2 at the end, a
        // bare 9B (CSI to an 8-bit terminal), an overlong ESC.
        {"a\xC2", "a\\xC2"},
        {"\x9B"
         "2J",
         "\\x9B2J"},
        {"\xC0\x9B", "\\xC0\\x9B"},
        {"\xFFок", "\\xFFок"},
        {"\\u001B", "\\u001B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escape_controls(c.in), c.out);
}

TEST(CheckReport, ShowsControlCharactersOfEveryErrorEscapedAndEveryLine) {
    LoadResult result;
    // The NUL is added as a char because a string literal passed as const char* would end at it
    // and drop "b.png“.".
    result.errors.push_back({"t.toml", {5, 11}, std::string("Няма картина „a") + '\0' + "b.png“."});
    result.errors.push_back({"t.toml", {9, 11}, "Няма картина „\x1B]0;x\x07\x1B[2J.png“."});
    // Each error becomes one line of file:line:column: message with its message escaped, and any
    // error makes the exit code 1.
    const CheckReport report = check_report("t.toml", result);
    EXPECT_EQ(report.exit_code, 1);
    EXPECT_EQ(report.text, "t.toml:5:11: Няма картина „a\\u0000b.png“.\n"
                           "t.toml:9:11: Няма картина „\\u001B]0;x\\u0007\\u001B[2J.png“.\n");
}

// A real file on disk, its picture names written with TOML's \u escapes.
TEST(CheckReport, APictureNameFromTheFileReachesTheReportEscapedAndWhole) {
    std::random_device device;
    // The random suffix keeps runs that happen at the same time from sharing one folder.
    const fs::path folder = fs::temp_directory_path() / ("kiv-report-" + std::to_string(device()));
    fs::create_directories(folder);
    const fs::path file = folder / "t.toml";
    kiv::test_support::put_file(
        file, "title = \"t\"\ninstruction = \"i\"\n"
              "[[pair]]\nleft = \"a\"\nright = \"b\"\npicture = \"x\\u0000y.png\"\n"
              "[[pair]]\nleft = \"c\"\nright = \"d\"\n"
              "picture = \"\\u001B]0;owned\\u0007\\u001B[2J.png\"\n");
    const kiv::test_support::TestPictureDecoder decoder;
    const CheckReport report = check_test_file(file.string(), decoder);
    // The folder is removed right after the check, before any expectation runs. The error_code
    // overload keeps a failed removal from throwing.
    std::error_code ignored;
    fs::remove_all(folder, ignored);

    EXPECT_EQ(report.exit_code, 1);
    // There are two lines, one for each of the two named pictures, and none of the raw control
    // bytes may survive into the text.
    EXPECT_EQ(std::count(report.text.begin(), report.text.end(), '\n'), 2) << report.text;
    EXPECT_EQ(report.text.find('\0'), std::string::npos);
    EXPECT_EQ(report.text.find('\x1B'), std::string::npos);
    EXPECT_EQ(report.text.find('\x07'), std::string::npos);
    EXPECT_NE(report.text.find("x\\u0000y.png"), std::string::npos) << report.text;
    EXPECT_NE(report.text.find("\\u001B]0;owned\\u0007\\u001B[2J.png"), std::string::npos)
        << report.text;
}

// Phrases of one side that a learner cannot tell apart by their look, in a
// test of any kind: the test opens, and --check says which and where.
TEST(CheckReport, WarnsOfPhrasesThatDifferOnlyInCaseOrOuterSpacesAfterTheSummary) {
    // The trailing comments give the line where each [[pair]] starts. Warnings on a pair's phrases
    // point there at column 1, while warnings on left_only and right_only point at the string's
    // own column.
    const std::string file = "title = \"t\"\n"
                             "left_only = [\"Италия \"]\n"
                             "right_only = [\"рим\"]\n"
                             "[[pair]]\nleft = \"Франция\"\nright = \"Париж\"\n"   // 4
                             "[[pair]]\nleft = \"франция\"\nright = \"Париж\"\n"   // 7
                             "[[pair]]\nleft = \" ФРАНЦИЯ\"\nright = \"Париж \"\n" // 10
                             "[[pair]]\nleft = \"Италия\"\nright = \"Рим\"\n";     // 13
    const MemoryFiles none;
    const kiv::test_support::TestPictureDecoder decoder;
    const LoadResult loaded = load_kiv_test(file, "t.kiv", none, decoder);
    ASSERT_TRUE(loaded.content);
    const CheckReport report = check_report("t.kiv", loaded);
    EXPECT_EQ(report.exit_code, 0);
    EXPECT_EQ(report.text,
              "t.kiv: наред: 4 двойки, фрази без двойка: 1 вляво и 1 вдясно, обяснения: 0, "
              "картини: 0\n"
              "t.kiv:2:14: Внимание: Лявата фраза „Италия “ се различава от „Италия“ (ред 13) "
              "само по интервалите в началото или в края, а ученикът ги вижда почти еднакви. "
              "Направете ги ясно различни, за да се разбира коя се пита.\n"
              "t.kiv:3:15: Внимание: Дясната фраза „рим“ се различава от „Рим“ (ред 13) само по "
              "главни и малки букви, а ученикът ги вижда почти еднакви. Ако са един и същ "
              "отговор, напишете ги еднакво; ако не, направете ги ясно различни.\n"
              "t.kiv:7:1: Внимание: Лявата фраза „франция“ се различава от „Франция“ (ред 4) "
              "само по главни и малки букви, а ученикът ги вижда почти еднакви. Направете ги "
              "ясно различни, за да се разбира коя се пита.\n"
              "t.kiv:10:1: Внимание: Лявата фраза „ ФРАНЦИЯ“ се различава от „Франция“ (ред 4) "
              "само по главни и малки букви и по интервалите в началото или в края, а ученикът "
              "ги вижда почти еднакви. Направете ги ясно различни, за да се разбира коя се "
              "пита.\n"
              "t.kiv:10:1: Внимание: Дясната фраза „Париж “ се различава от „Париж“ (ред 4) само "
              "по интервалите в началото или в края, а ученикът ги вижда почти еднакви. Ако са "
              "един и същ отговор, напишете ги еднакво; ако не, направете ги ясно различни.\n");
}

TEST(CheckReport, TheBuiltInTestAndAPlainOneWarnOfNothing) {
    const MemoryFiles none;
    const kiv::test_support::TestPictureDecoder decoder;
    for (const std::string_view file :
         {kiv::content::built_in_test_file(),
          std::string_view("title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n"
                           "[[pair]]\nleft = \"ab\"\nright = \"b\"\n")}) {
        // No pictures are named, so an empty MemoryFiles is enough.
        const LoadResult loaded = load_kiv_test(file, "t.kiv", none, decoder);
        ASSERT_TRUE(loaded.content);
        // Google Test evaluates the streamed message only on failure, so front() is only called
        // when the list is not empty.
        EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front().message;
    }
}

// A file that warns on every row costs the report a few dozen lines.
TEST(CheckReport, ShowsTheEarliestWarningsAndCountsTheRest) {
    // Each of the 300 rows has an empty right cell and warns. The report is the summary, the first
    // 50 warnings and one line counting the other 250, which makes 52 lines.
    std::string csv = "a,b\n";
    for (int i = 0; i < 300; ++i)
        csv += "x" + std::to_string(i) + ",\n";
    const fs::path file = fs::temp_directory_path() /
                          ("kiv-warnings-" + std::to_string(std::random_device{}()) + ".csv");
    kiv::test_support::put_file(file, csv);
    const kiv::test_support::TestPictureDecoder decoder;
    const CheckReport report = check_test_file(file.string(), decoder);
    std::error_code ignored;
    // The file is removed before the expectations, and a failed removal is ignored.
    fs::remove(file, ignored);
    EXPECT_EQ(report.exit_code, 0);
    EXPECT_EQ(std::count(report.text.begin(), report.text.end(), '\n'), 1 + 50 + 1) << report.text;
    EXPECT_NE(report.text.find(":2:1: Внимание: Дясната клетка"), std::string::npos);
    EXPECT_NE(report.text.find(": Внимание: има още 250 предупреждения"), std::string::npos);
}

} // namespace

namespace {

// Every count agrees with its noun: one is singular, every other number not.
TEST(Counted, AgreesTheNounWithTheNumber) {
    using kiv::content::counted;
    // Only exactly 1 takes the singular. 0 and 21 both take the plural form.
    EXPECT_EQ(counted(0, "двойка", "двойки"), "0 двойки");
    EXPECT_EQ(counted(1, "двойка", "двойки"), "1 двойка");
    EXPECT_EQ(counted(2, "въпрос", "въпроса"), "2 въпроса");
    EXPECT_EQ(counted(21, "грешка", "грешки"), "21 грешки");
}

TEST(CheckReport, CountsOnePairInTheSingular) {
    const kiv::test_support::TestPictureDecoder decoder;
    for (const auto& [pairs, said] :
         {std::pair{1, "наред: 1 двойка, "}, std::pair{2, "наред: 2 двойки, "}}) {
        std::string file = "title = \"t\"\n";
        // The left phrases differ per pair (л0, л1) so that no repeat is reported, while all pairs
        // share the right phrase "д".
        for (int k = 0; k < pairs; ++k)
            file += "[[pair]]\nleft = \"л" + std::to_string(k) + "\"\nright = \"д\"\n";
        const CheckReport report =
            check_report("t.kiv", load_kiv_test(file, "t.kiv", MemoryFiles(), decoder));
        EXPECT_EQ(report.exit_code, 0) << report.text;
        EXPECT_NE(report.text.find(said), std::string::npos) << report.text;
    }
}

} // namespace
