/*
 * Tests the CSV import from three sides: how `CsvRecordReader` splits text into records and cells,
 * how `detect_csv_separator` picks the separator, and how `read_csv_test` turns rows into an
 * authored test with pairs, one-sided phrases, warnings and errors that carry a line and column.
 * The parameterised suites keep each input and its expected outcome in a struct. A lambda names
 * each case after the struct's `name`, and `PrintTo` prints that name when a case fails. A few
 * tests go one step further and pass the read test on to `make_test_content`, which checks the
 * pictures it names.
 */
#include "content/files/csv/csv_reader.h"
#include "content/files/import_text.h"
#include "content/files/limits.h"
#include "content/files/load_test_file.h"
#include "import_test_support.h"
#include "support/test_picture_decoder.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kiv::content::files {
namespace {

using testing::BadInput;
using testing::describe;
using testing::expect_error;

// Drains the reader until `next()` yields nothing, copying only each cell's text. It then expects
// that the reader stopped at the end of the text and not on an error. The message after `<<` is
// built only when the expectation fails, so `error()->second` is read only when an error is
// present.
std::vector<std::vector<std::string>> records(std::string_view text, char separator) {
    CsvRecordReader reader(text, separator);
    std::vector<std::vector<std::string>> found;
    // The loop ends when `next()` returns an empty value, both at the end of the text and after an
    // error; the check below tells the two apart.
    while (auto record = reader.next()) {
        std::vector<std::string> cells;
        for (const auto& cell : *record) {
            cells.push_back(cell.text);
        }
        found.push_back(cells);
    }
    EXPECT_FALSE(reader.error().has_value()) << reader.error()->second;
    return found;
}

// `name` becomes the gtest case name through the lambda at the end of each instantiation, so it
// may hold only letters, digits and underscores.
struct RecordCase {
    const char* name;
    std::string text;
    char separator;
    std::vector<std::vector<std::string>> expected;
};

// Without this overload gtest would dump the struct's bytes on failure; printing only the name
// keeps failure output readable.
void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

class CsvRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(CsvRecords, ReadAsRfc4180Says) {
    EXPECT_EQ(records(GetParam().text, GetParam().separator), GetParam().expected);
}

// In `spaces_around_quotes`, the spaces around `"b,c"` are dropped and the quotes open a quoted
// cell. In the second record, the tab before `"e"` keeps the whole cell as plain text, quotes
// included, because the separator there is a comma. In `spaces_before_quotes_with_tabs`, the
// trailing tab separator yields a third, empty cell.
INSTANTIATE_TEST_SUITE_P(
    Quoting, CsvRecords,
    ::testing::Values(
        RecordCase{"plain", "a,b\nc,d", ',', {{"a", "b"}, {"c", "d"}}},
        RecordCase{"crlf_and_final_line_break", "a,b\r\nc,d\r\n", ',', {{"a", "b"}, {"c", "d"}}},
        RecordCase{"lone_cr_ends_a_record", "a,b\rc,d", ',', {{"a", "b"}, {"c", "d"}}},
        RecordCase{"separator_inside_quotes", "\"a,b\",c", ',', {{"a,b", "c"}}},
        RecordCase{"doubled_quotes", "\"say \"\"hi\"\"\",x", ',', {{"say \"hi\"", "x"}}},
        RecordCase{"only_a_doubled_quote", "\"\"\"\",x", ',', {{"\"", "x"}}},
        RecordCase{"line_breaks_inside_quotes",
                   "\"one\r\ntwo\nthree\",x\ny,z",
                   ',',
                   {{"one\r\ntwo\nthree", "x"}, {"y", "z"}}},
        RecordCase{"empty_cells", ",,\n,x,", ',', {{"", "", ""}, {"", "x", ""}}},
        RecordCase{"empty_quoted_cell", "\"\",x", ',', {{"", "x"}}},
        RecordCase{"spaces_kept", " a , b ", ',', {{" a ", " b "}}},
        RecordCase{"spaces_around_quotes",
                   "a,  \"b,c\" ,d\n\t \"e\"",
                   ',',
                   {{"a", "b,c", "d"}, {"\t \"e\""}}},
        RecordCase{"spaces_before_quotes_with_tabs", "a\t \"b\tc\"\t", '\t', {{"a", "b\tc", ""}}},
        RecordCase{"semicolon", "a;\"b;c\";d,e", ';', {{"a", "b;c", "d,e"}}},
        RecordCase{"tab", "a\tb,c\t\"d\te\"", '\t', {{"a", "b,c", "d\te"}}},
        RecordCase{"quote_inside_unquoted_cell_is_text", "5\" disk,x", ',', {{"5\" disk", "x"}}},
        RecordCase{"quoted_cell_at_end_without_line_break", "a,\"b\"", ',', {{"a", "b"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// Each input is read only up to the end of its first record, so `d;e;f;g;h` in the first case
// outweighs nothing.
TEST(CsvSeparator, ToldByTheFirstRecordOutsideQuotes) {
    EXPECT_EQ(detect_csv_separator("a,b,c\nd;e;f;g;h"), ',');
    EXPECT_EQ(detect_csv_separator("a;b;c\nd,e"), ';');
    EXPECT_EQ(detect_csv_separator("a\tb\n"), '\t');
    // Separators inside quotes do not count, nor those of later records.
    EXPECT_EQ(detect_csv_separator("\"a;b;c;d\",e\nf;g;h;i"), ',');
    // The quoted cell runs over the line break, so the first record ends only after `;v;u`. That
    // gives two semicolons outside quotes against no commas.
    EXPECT_EQ(detect_csv_separator("\"x\ny;z;w\";v;u\n"), ';');
    // Text with no candidate separator falls back to a comma.
    EXPECT_EQ(detect_csv_separator("nothing"), ',');
}

// The most frequent separator of the first record wins; between equals, tab
// before semicolon before comma, whichever comes first in the line.
TEST(CsvSeparator, TiesGoToTabThenSemicolonThenComma) {
    // Worked examples: in `a,b,c,d;e;f\tg` there are three commas, two semicolons and one tab, so
    // the comma wins. In `a,b,c;d;e;f\tg\th\ti` the semicolons and tabs tie at three each, and the
    // tab wins.
    for (const auto& [text, separator] :
         std::initializer_list<std::pair<const char*, char>>{{"a,b\tc;d", '\t'},
                                                             {"a;b,c\td", '\t'},
                                                             {"a,b;c", ';'},
                                                             {"a;b,c", ';'},
                                                             {"a,b\tc", '\t'},
                                                             {"a\tb,c", '\t'},
                                                             {"a,b,c;d;e\tf", ';'},
                                                             {"a,b,c,d;e;f\tg", ','},
                                                             {"a;b;c;d\te\tf,g", ';'},
                                                             {"a,b,c,d,e;f;g\th\ti", ','},
                                                             {"a,b,c;d;e;f\tg\th\ti", '\t'}})
        EXPECT_EQ(detect_csv_separator(text), separator) << text;
}

// The bytes start with the UTF-8 byte order mark. The title comes from the file name without its
// directory or extension. The header names columns in an order other than the default and in mixed
// capitals. A row of only separators adds nothing.
TEST(CsvTest, HeaderInBulgarianNamesTheColumnsInAnyOrder) {
    const auto result = read_csv_test("dir/капитали.csv",
                                      "\xEF\xBB\xBF"
                                      "Дясно;ЛЯВО;Картина;Обяснение\r\n"
                                      "Париж;Франция;pictures/paris.png;\"На Сена.\nСтолица.\"\r\n"
                                      "Женева;;;\r\n"
                                      ";Полша;;\r\n"
                                      ";;;\r\n");
    ASSERT_TRUE(result.ok()) << describe(result);
    const AuthoredTest& test = *result.test;
    EXPECT_EQ(test.title, "капитали");
    EXPECT_EQ(test.instruction, kDefaultInstruction);
    ASSERT_EQ(test.pairs.size(), 1u);
    EXPECT_EQ(test.pairs[0].left, "Франция");
    EXPECT_EQ(test.pairs[0].right, "Париж");
    EXPECT_EQ(test.pairs[0].picture, "pictures/paris.png");
    // The quoted explanation holds a line break, and each of its lines becomes one entry of
    // `explanation`.
    EXPECT_EQ(test.pairs[0].explanation, (std::vector<std::string>{"На Сена.", "Столица."}));
    EXPECT_EQ(test.pairs[0].where.line, 2);
    EXPECT_EQ(test.pairs[0].where.column, 1);
    // The columns are right then left: Женева is alone on the right.
    EXPECT_EQ(testing::texts(test.right_only), std::vector<std::string>{"Женева"});
    EXPECT_EQ(testing::texts(test.left_only), std::vector<std::string>{"Полша"});
}

// With no header the fourth cell is the picture. The two empty cells after it are accepted, unlike
// the non-empty fifth cell refused in `cell_beyond_the_columns`.
TEST(CsvTest, WithoutHeaderTheColumnsAreLeftRightExplanationPicture) {
    const auto result = read_csv_test("t.csv", "France,Paris,\"Seine, Île\",p.png,,\n,Geneva\n");
    ASSERT_TRUE(result.ok()) << describe(result);
    ASSERT_EQ(result.test->pairs.size(), 1u);
    EXPECT_EQ(result.test->pairs[0].left, "France");
    EXPECT_EQ(result.test->pairs[0].explanation, std::vector<std::string>{"Seine, Île"});
    EXPECT_EQ(result.test->pairs[0].picture, "p.png");
    EXPECT_EQ(testing::texts(result.test->right_only), std::vector<std::string>{"Geneva"});
}

// A CSV written by hand ("France, Paris") has spaces around its cells that
// are no part of the phrases; in quotes, a space is the teacher's own and is
// kept, with a warning, since the learner does not see it.
TEST(CsvTest, OuterSpacesGoOutsideQuotesAndStayInsideThem) {
    // Trace for column 18 on the third line: `Italy,` spans columns 1 to 6 and `"Rome "` spans 7
    // to 13, followed by a comma at 14 and a space at 15. After the comma at 16 and the space at
    // 17, `p.png` starts at 18, so the place skips the spaces that were dropped.
    const auto result = read_csv_test("t.csv", "France, Paris ,  Seine\n"
                                               "  \" Germany\" , Berlin\n"
                                               "Italy,\"Rome \", , p.png \n");
    ASSERT_TRUE(result.ok()) << describe(result);
    EXPECT_EQ(testing::lefts(*result.test),
              (std::vector<std::string>{"France", " Germany", "Italy"}));
    EXPECT_EQ(testing::rights(*result.test),
              (std::vector<std::string>{"Paris", "Berlin", "Rome "}));
    EXPECT_EQ(result.test->pairs[0].explanation, std::vector<std::string>{"Seine"});
    EXPECT_EQ(result.test->pairs[2].picture, "p.png");
    EXPECT_EQ(result.test->pairs[2].picture_where.column, 18);
    ASSERT_EQ(result.warnings.size(), 2u);
    EXPECT_EQ(result.warnings[0].where.line, 2);
    EXPECT_EQ(result.warnings[0].where.column, 3);
    EXPECT_NE(result.warnings[0].message.find("„ Germany“ е в кавички и започва с интервал"),
              std::string::npos)
        << result.warnings[0].message;
    EXPECT_EQ(result.warnings[1].where.line, 3);
    EXPECT_EQ(result.warnings[1].where.column, 7);
    EXPECT_NE(result.warnings[1].message.find("завършва с интервал"), std::string::npos);
}

struct WarningCase {
    const char* name;
    std::string bytes;
    // A zero line means the case expects no warning at all, and then `column` and `message_part`
    // are not read.
    int line; // 0: no warning
    int column;
    const char* message_part;
};

void PrintTo(const WarningCase& c, std::ostream* out) {
    *out << c.name;
}

class CsvWarning : public ::testing::TestWithParam<WarningCase> {};

// A row the teacher may not have meant as Kiv reads it: the test opens, and
// `kiv --check` says what it took the row for.
TEST_P(CsvWarning, OpensAndSaysWhatItTookTheRowFor) {
    const WarningCase& c = GetParam();
    const auto result = read_csv_test("w.csv", c.bytes);
    ASSERT_TRUE(result.ok()) << describe(result);
    // In no-warning cases each warning found is reported as its own failure with its position, and
    // none ends the test early.
    if (c.line == 0) {
        for (const auto& w : result.warnings)
            ADD_FAILURE() << w.where.line << ":" << w.where.column << ": " << w.message;
        return;
    }
    // A warning case must yield exactly one warning, so one input that warns twice also fails.
    ASSERT_EQ(result.warnings.size(), 1u);
    const LoadError& w = result.warnings[0];
    EXPECT_EQ(w.file, "w.csv");
    EXPECT_EQ(w.where.line, c.line);
    EXPECT_EQ(w.where.column, c.column);
    EXPECT_NE(w.message.find(c.message_part), std::string::npos) << w.message;
}

// The cases that must not warn mark the edges of the header guess. One number row below a word
// header is not enough, and neither is a word among numbers. Numbers in the first row do not warn,
// nor does a header made of the column names the reader accepts. A row with only a right phrase is
// taken as meant and gets no warning.
INSTANTIATE_TEST_SUITE_P(
    Warnings, CsvWarning,
    ::testing::Values(
        WarningCase{"empty_right_cell", "a,b\nc,\nd,e\n", 2, 1,
                    "Дясната клетка на реда е празна, затова „c“ влиза в теста като лява фраза "
                    "без двойка"},
        WarningCase{"empty_right_cell_of_spaces", "a;b\n c ;  \nd;e\n", 2, 2, "„c“ влиза"},
        WarningCase{"header_in_other_words", "Държава;Столица\nБългария;София\nФранция;Париж\n", 1,
                    1, "Първият ред („Държава“ и „Столица“) прилича на заглавен ред"},
        WarningCase{"header_in_english_words", "Question,Answer\nSun,star\nMoon,satellite\n", 1, 1,
                    "прилича на заглавен ред"},
        WarningCase{"header_over_numbers_on_the_left", "Число;Римско\n1;I\n2;II\n350;CCCL\n", 1, 1,
                    "заглавен ред"},
        WarningCase{"header_over_numbers_on_the_right", "Римско;Арабско\nI;1\nII;2\nIII;3\n", 1, 1,
                    "заглавен ред"},
        // What must not warn: a first row of data, one number below a word
        // proves nothing, a header of Kiv's words, numbers from the start.
        WarningCase{"capitals_without_header", "France;Paris\nGermany;Berlin\nItaly;Rome\n", 0, 0,
                    ""},
        WarningCase{"one_number_below_a_word", "Число;Римско\n1;I\n", 0, 0, ""},
        WarningCase{"a_word_among_numbers", "Нула;0\n1;I\nдве;II\n", 0, 0, ""},
        WarningCase{"numbers_from_the_first_row", "1;I\n2;II\n10;X\n", 0, 0, ""},
        WarningCase{"header_of_kivs_words", "ляво;дясно\n1;I\n2;II\n", 0, 0, ""},
        WarningCase{"one_column_word_only",
                    "Столица;Държавата на София\nБългария;София\n"
                    "Франция;Париж\n",
                    0, 0, ""},
        WarningCase{"right_phrase_alone_is_meant", "a,b\n,c\n", 0, 0, ""},
        WarningCase{"spaces_outside_quotes", "a , \"b\"\n", 0, 0, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Old Excel saves a CSV in the code page of a Bulgarian Windows, 1251: read
// as such, with a warning that says so at the first byte that is not UTF-8.
TEST(CsvTest, CyrillicInWindows1251IsReadAndSaidSo) {
    const std::string bytes = "Peak;\xCF\xEB\xE0\xED\xE8\xED\xE0\r\n"         // Peak;Планина
                              "\xCC\xF3\xF1\xE0\xEB\xE0;\xD0\xE8\xEB\xE0\r\n" // Мусала;Рила
                              "\x84\xC2\xE8\xF5\xF0\xE5\xED\x93;\xCF\xE8\xF0\xE8\xED \xB9"
                              "1\r\n"; // „Вихрен“;Пирин №1
    const auto result = read_csv_test("върхове.csv", bytes);
    ASSERT_TRUE(result.ok()) << describe(result);
    EXPECT_EQ(testing::lefts(*result.test),
              (std::vector<std::string>{"Peak", "Мусала", "„Вихрен“"}));
    EXPECT_EQ(testing::rights(*result.test),
              (std::vector<std::string>{"Планина", "Рила", "Пирин №1"}));
    EXPECT_EQ(result.test->pairs[2].where.line, 3);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].where.line, 1);
    // Column 6 is the first byte after `Peak;`, the first byte that is not UTF-8.
    EXPECT_EQ(result.warnings[0].where.column, 6);
    EXPECT_NE(result.warnings[0].message.find("прочетен като кирилица в кодировка Windows-1251"),
              std::string::npos);
}

// What is neither UTF-8 nor Cyrillic in 1251 keeps today's error.
TEST(CsvTest, OtherEightBitTextIsRefusedAsNotUtf8) {
    // Each input must be refused with exactly one error, and that error must be the "not UTF-8"
    // one rather than a reading as 1251.
    const std::string cases[] = {
        "\xCEle;Paris\nM\xFCnchen;Bayern\n",             // Latin-1: letters inside Latin words
        "\xCC\xF3\xF1\x98\xE0;\xD0\xE8\xEB\xE0\n",       // 0x98, no character of 1251
        "a;\x81\x8D\x8F\x90\x9D\xA6\xA9\xAE\xB1;\xC0\n", // signs, hardly a letter
    };
    for (const std::string& bytes : cases) {
        const auto result = read_csv_test("t.csv", bytes);
        ASSERT_FALSE(result.ok()) << bytes;
        ASSERT_EQ(result.errors.size(), 1u) << describe(result);
        EXPECT_NE(result.errors[0].message.find("не е в UTF-8"), std::string::npos)
            << result.errors[0].message;
    }
}

TEST(CsvTest, PositionsCountCharactersAndLinesInsideQuotedCells) {
    const auto result = read_csv_test("t.csv", "x,y,\"a\nb\"\n\"ж\",\"unterminated");
    ASSERT_FALSE(result.ok());
    ASSERT_EQ(result.errors.size(), 1u) << describe(result);
    EXPECT_EQ(result.errors[0].where.line, 3);
    EXPECT_EQ(result.errors[0].where.column, 5);
}

class CsvBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(CsvBadInput, IsRefusedWithWhereAndHowToMendIt) {
    expect_error(read_csv_test("bad.csv", GetParam().bytes), GetParam(), "bad.csv");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, CsvBadInput,
    ::testing::Values(
        BadInput{"unterminated_quote", "a,b\nc,\"d\ne,f\n", 2, 3, "не се затварят"},
        BadInput{"text_after_closing_quote", "a,\"b\"c\n", 1, 6, "удвоете ги"},
        BadInput{"not_utf8", "a,b\nc,\xC3\x28\n", 2, 3, "UTF-8"},
        BadInput{"unknown_header_column", "left,right,notes\na,b,c\n", 1, 12, "Непозната колона"},
        BadInput{"header_without_right", "left;explanation\na;b\n", 1, 1, "left и right"},
        BadInput{"header_names_a_column_twice", "left,right,left\n", 1, 12, "втори път"},
        BadInput{"cell_beyond_the_columns", "a,b,,,x\n", 1, 7, "извън колоните"},
        BadInput{"explanation_without_a_pair", "a,b\n,c,why\n", 2, 1, "само на двойка"},
        BadInput{"line_break_in_a_phrase", "\"a\nb\",c\n", 1, 1, "нов ред"},
        BadInput{"phrase_too_long", "a," + std::string(limits::phrase_characters + 1, 'x') + "\n",
                 1, 3, "има 501 знака, а най-много са 500"},
        // A Tab in a cell of a table kept with semicolons: named with the
        // phrase, at its own cell.
        BadInput{"tab_in_a_cell", "Франция;Париж\nГермания;Бер\tлин\nИталия;Рим\n", 2, 10,
                 "Дясната фраза на двойка №2 „Бер⇥лин“ съдържа табулация (Tab, тук ⇥), знак №4. "
                 "Ученикът я вижда като празно място с неясна ширина: заменете я с интервал."},
        BadInput{"too_many_cells", std::string(limits::csv_columns + 5, ','), 1,
                 limits::csv_columns + 1, "повече от"},
        BadInput{"only_phrases_without_partner", "a,\n,b\n", 3, 1, "нито една двойка"},
        BadInput{"empty_file", "", 1, 1, "нито една двойка"}),
    [](const auto& row) { return std::string(row.param.name); });

// A picture named in a CSV cell is refused at that cell, with advice that
// fits a spreadsheet rather than Kiv's own file.
TEST(CsvTest, PictureErrorsNameTheirCellAndGiveNoTomlAdvice) {
    struct Case {
        std::string picture;
        int column;
        std::string sentence;
    };
    // Column 13 follows from `Рим,` (1 to 4), `Италия` (5 to 10) and two commas (11, 12): it is
    // the cell's opening quote.
    const Case cases[] = {
        {"/etc/p.png", 13, "е абсолютен"},
        {"C:\\\\p.png", 13, "е абсолютен"},
        {"../p.png", 13, "излиза от папката на теста"},
        {"none.png", 13, "липсва"},
    };
    const kiv::test_support::TestPictureDecoder decoder;
    // The set of files stays empty, so each picture that passes the path checks is reported as
    // missing.
    const MemoryFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The picture's cell is on line 3, after the left, right and empty
        // explanation cells "Рим,Италия,,".
        auto read = read_csv_test("p.csv", "left,right,explanation,picture\nа,б,,\n"
                                           "Рим,Италия,,\"" +
                                               c.picture + "\"\n");
        ASSERT_TRUE(read.ok()) << describe(read);
        // The read test is moved into `make_test_content`, and `read` is not used again in this
        // iteration.
        const LoadResult loaded = make_test_content(std::move(*read.test), "p.csv", files, decoder);
        ASSERT_EQ(loaded.errors.size(), 1u);
        EXPECT_EQ(loaded.errors[0].where.line, 3);
        EXPECT_EQ(loaded.errors[0].where.column, c.column);
        EXPECT_NE(loaded.errors[0].message.find(c.sentence), std::string::npos)
            << loaded.errors[0].message;
        // `picture =` is the syntax of Kiv's TOML files, so advice that names it would not fit a
        // CSV.
        EXPECT_EQ(loaded.errors[0].message.find("picture ="), std::string::npos)
            << loaded.errors[0].message;
    }
}

TEST(CsvTest, AWrongHeaderIsTheOnlyError) {
    // The rows after a refused header are not checked against its columns; otherwise `c` and `f`
    // would add errors of their own.
    const auto result = read_csv_test("h.csv", "left,right,notes\na,b,c\nd,e,f\n");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.errors.size(), 1u) << describe(result);
}

TEST(CsvTest, FileLargerThanTheLimitIsRefusedBeforeReading) {
    // One byte over `limits::file_bytes` is enough to refuse the file, and the message gives the
    // limit in MiB.
    const std::string bytes(limits::file_bytes + 1, 'a');
    const auto result = read_csv_test("big.csv", bytes);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.errors[0].message.find("MiB"), std::string::npos);
}

TEST(CsvTest, PhrasesPerSideAreLimited) {
    std::string bytes;
    // The loop runs `phrases_per_side + 1` times, each time adding a row with only a right phrase,
    // so the last row is the first one over the limit.
    for (std::size_t i = 0; i <= static_cast<std::size_t>(limits::phrases_per_side); ++i) {
        bytes += ",r" + std::to_string(i) + "\n";
    }
    const auto result = read_csv_test("many.csv", bytes);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.errors[0].where.line,
              static_cast<int>(static_cast<std::size_t>(limits::phrases_per_side)) + 1);
    EXPECT_NE(result.errors[0].message.find("32767"), std::string::npos) << describe(result);
}

TEST(CsvTest, ErrorsStopAfterAFewDozen) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        // Each row is an explanation without a pair, so each line adds one error.
        bytes += ",b,why\n";
    }
    const auto result = read_csv_test("bad.csv", bytes);
    ASSERT_FALSE(result.ok());
    // The reader stops there, and says so on a line of its own.
    ASSERT_EQ(result.errors.size(), limits::reported_errors + 1);
    EXPECT_EQ(result.errors[limits::reported_errors - 1].where.line,
              static_cast<int>(limits::reported_errors));
    EXPECT_EQ(describe(result.errors.back()),
              "bad.csv: Показани са първите 50 грешки и проверката спря; файлът може да има и "
              "още. Поправете показаните и проверете файла отново.");
}

} // namespace
} // namespace kiv::content::files
