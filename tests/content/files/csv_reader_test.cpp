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

std::vector<std::vector<std::string>> records(std::string_view text, char separator) {
    CsvRecordReader reader(text, separator);
    std::vector<std::vector<std::string>> found;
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

struct RecordCase {
    const char* name;
    std::string text;
    char separator;
    std::vector<std::vector<std::string>> expected;
};

void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

class CsvRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(CsvRecords, ReadAsRfc4180Says) {
    EXPECT_EQ(records(GetParam().text, GetParam().separator), GetParam().expected);
}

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
        RecordCase{"semicolon", "a;\"b;c\";d,e", ';', {{"a", "b;c", "d,e"}}},
        RecordCase{"tab", "a\tb,c\t\"d\te\"", '\t', {{"a", "b,c", "d\te"}}},
        RecordCase{"quote_inside_unquoted_cell_is_text", "5\" disk,x", ',', {{"5\" disk", "x"}}},
        RecordCase{"quoted_cell_at_end_without_line_break", "a,\"b\"", ',', {{"a", "b"}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CsvSeparator, ToldByTheFirstRecordOutsideQuotes) {
    EXPECT_EQ(detect_csv_separator("a,b,c\nd;e;f;g;h"), ',');
    EXPECT_EQ(detect_csv_separator("a;b;c\nd,e"), ';');
    EXPECT_EQ(detect_csv_separator("a\tb\n"), '\t');
    // Separators inside quotes do not count, nor those of later records.
    EXPECT_EQ(detect_csv_separator("\"a;b;c;d\",e\nf;g;h;i"), ',');
    EXPECT_EQ(detect_csv_separator("\"x\ny;z;w\";v;u\n"), ';');
    EXPECT_EQ(detect_csv_separator("nothing"), ',');
}

// The most frequent separator of the first record wins; between equals, tab
// before semicolon before comma, whichever comes first in the line.
TEST(CsvSeparator, TiesGoToTabThenSemicolonThenComma) {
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
    EXPECT_EQ(test.pairs[0].explanation, (std::vector<std::string>{"На Сена.", "Столица."}));
    EXPECT_EQ(test.pairs[0].where.line, 2);
    EXPECT_EQ(test.pairs[0].where.column, 1);
    // The columns are right then left: Женева is alone on the right.
    EXPECT_EQ(testing::texts(test.right_only), std::vector<std::string>{"Женева"});
    EXPECT_EQ(testing::texts(test.left_only), std::vector<std::string>{"Полша"});
}

TEST(CsvTest, WithoutHeaderTheColumnsAreLeftRightExplanationPicture) {
    const auto result = read_csv_test("t.csv", " France ,Paris,\"Seine, Île\",p.png,,\n,Geneva\n");
    ASSERT_TRUE(result.ok()) << describe(result);
    ASSERT_EQ(result.test->pairs.size(), 1u);
    // Spaces belong to the phrase, as in every test file.
    EXPECT_EQ(result.test->pairs[0].left, " France ");
    EXPECT_EQ(result.test->pairs[0].explanation, std::vector<std::string>{"Seine, Île"});
    EXPECT_EQ(result.test->pairs[0].picture, "p.png");
    EXPECT_EQ(testing::texts(result.test->right_only), std::vector<std::string>{"Geneva"});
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
    const Case cases[] = {
        {"/etc/p.png", 13, "е абсолютен"},
        {"C:\\\\p.png", 13, "е абсолютен"},
        {"../p.png", 13, "излиза от папката на теста"},
        {"none.png", 13, "липсва"},
    };
    const kiv::test_support::TestPictureDecoder decoder;
    const MemoryFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The picture's cell is on line 3, after the left, right and empty
        // explanation cells "Рим,Италия,,".
        auto read = read_csv_test("p.csv", "left,right,explanation,picture\nа,б,,\n"
                                           "Рим,Италия,,\"" +
                                               c.picture + "\"\n");
        ASSERT_TRUE(read.ok()) << describe(read);
        const LoadResult loaded = make_test_content(std::move(*read.test), "p.csv", files, decoder);
        ASSERT_EQ(loaded.errors.size(), 1u);
        EXPECT_EQ(loaded.errors[0].where.line, 3);
        EXPECT_EQ(loaded.errors[0].where.column, c.column);
        EXPECT_NE(loaded.errors[0].message.find(c.sentence), std::string::npos)
            << loaded.errors[0].message;
        EXPECT_EQ(loaded.errors[0].message.find("picture ="), std::string::npos)
            << loaded.errors[0].message;
    }
}

TEST(CsvTest, AWrongHeaderIsTheOnlyError) {
    const auto result = read_csv_test("h.csv", "left,right,notes\na,b,c\nd,e,f\n");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.errors.size(), 1u) << describe(result);
}

TEST(CsvTest, FileLargerThanTheLimitIsRefusedBeforeReading) {
    const std::string bytes(limits::file_bytes + 1, 'a');
    const auto result = read_csv_test("big.csv", bytes);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.errors[0].message.find("MiB"), std::string::npos);
}

TEST(CsvTest, PhrasesPerSideAreLimited) {
    std::string bytes;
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
