// Every kind of file a teacher brings gives all of its errors in one round:
// a row, a question or a subquestion that is wrong is said and left out, the
// rest is read on and then checked as every test is (repeats, pictures), and
// the file still opens nothing.

#include "content/files/check_report.h"
#include "content/files/import.h"
#include "content/files/limits.h"
#include "content/files/load_test_file.h"
#include "content/files/text_checks.h"
#include "support/test_picture_decoder.h"
#include "zip_test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kiv::content::files::all_errors {

struct Fault {
    std::string file; // as the error names it
    int line;
    int column;
    std::string says;
};

struct Case {
    const char* name;
    std::string file;
    std::string bytes;
    std::vector<Fault> faults; // in the order they are reported
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::string told(const LoadResult& loaded) {
    std::string text;
    for (const LoadError& e : loaded.errors)
        text += files::describe(e) + "\n";
    return text;
}

LoadResult load(const std::string& file, const std::string& bytes,
                const QuestionSelector& selector = {}) {
    MemoryFiles files;
    files.add("good.tpic", test_support::tpic(2, 2));
    const test_support::TestPictureDecoder decoder;
    return load_read_test(read_authored_test(file, bytes, selector), file, files, decoder);
}

// Several faults of the reader's own, a phrase that repeats and a picture
// that cannot be shown, in one file of each kind.
const std::string csv = "left,right,explanation,picture\n"
                        "Франция,Париж,,good.tpic\n"
                        "Германия,\"Берлин\"x,,\n" // 3:18 text after the quotes
                        "Италия,Рим,,none.tpic\n"  // 4:13 no such picture
                        ",Мадрид,защо,\n"          // 5:1 an explanation without a pair
                        "Франция,Лион,,\n"         // 6:1 the left phrase again
                        "a,b,,,x\n"                // 7:7 a cell beyond the columns
                        "Гърция,Атина,,good.tpic\n";

const std::string gift = "::Q1:: Свържете {\n"
                         "=Франция -> Париж\n"
                         "=Германия\n"        // 3:1 no arrow
                         "=Франция -> Лион\n" // 4:1 the left phrase again
                         "}\n"
                         "\n"
                         "::Q2:: Избор {=a -> b ~c}\n" // 7:23 a "~" among matching answers
                         "\n"
                         "::Q3:: Незатворен {\n" // 9:19 never closed
                         "=x -> y\n"
                         "\n"
                         "::Q4:: Друг {=p -> q}\n";

std::string subquestion(const std::string& text, const std::string& answer,
                        const std::string& files = "") {
    return "<subquestion format=\"html\"><text><![CDATA[" + text + "]]></text>" + files +
           "<answer><text>" + answer + "</text></answer></subquestion>\n";
}

const std::string moodle =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<quiz>\n"
    "<question type=\"matching\">\n"
    "<name><text>Столици</text></name>\n"
    "<questiontext format=\"html\"><text>Свържете</text></questiontext>\n" +
    subquestion("Франция", "Париж") + subquestion("Германия", "") + // 7:1 no answer
    subquestion("<img src=\"http://x/a.png\" alt=\"Италия\">",
                "Рим") +             // 8:28 not in the file
    subquestion("Франция", "Лион") + // 9:1 the left phrase again
    subquestion("<img src=\"@@PLUGINFILE@@/x.png\" alt=\"Испания\">", "Мадрид",
                "<file name=\"x.png\" path=\"/\" encoding=\"base64\">aGVsbG8=</file>") + // 10:28
    subquestion("Гърция", "Атина") +
    "</question>\n"
    "</quiz>\n";

std::string choice(const std::string& id, const std::string& content) {
    return "<simpleAssociableChoice identifier=\"" + id + "\">" + content +
           "</simpleAssociableChoice>\n";
}

std::string qti_item(const std::string& title, const std::vector<std::string>& values,
                     const std::string& left, const std::string& right) {
    std::string item = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<assessmentItem xmlns=\"http://www.imsglobal.org/xsd/imsqti_v2p1\" "
                       "identifier=\"q\" title=\"" +
                       title +
                       "\">\n"
                       "<responseDeclaration identifier=\"R\" cardinality=\"multiple\" "
                       "baseType=\"directedPair\">\n"
                       "<correctResponse>\n";
    for (const auto& value : values)
        item += "<value>" + value + "</value>\n";
    return item +
           "</correctResponse>\n"
           "</responseDeclaration>\n"
           "<itemBody>\n"
           "<matchInteraction responseIdentifier=\"R\">\n"
           "<prompt>Свържете</prompt>\n"
           "<simpleMatchSet>\n" +
           left + "</simpleMatchSet>\n<simpleMatchSet>\n" + right +
           "</simpleMatchSet>\n"
           "</matchInteraction>\n"
           "</itemBody>\n"
           "</assessmentItem>\n";
}

// Values on lines 5 to 10, left choices from line 17, right ones after.
const std::string qti = qti_item("Столици",
                                 {"F P", "G B",
                                  "I",    // 7:1 one identifier
                                  "X R",  // 8:1 no left choice X
                                  "F2 L", // the left phrase again, at its choice
                                  "S M"}, // its picture is missing
                                 choice("F", "Франция") + choice("G", "") + // 18:1 no text
                                     choice("F2", "Франция") +              // 19:1
                                     choice("S", "<img src=\"none.png\" alt=\"Испания\"/>"),
                                 choice("P", "Париж") + choice("B", "Берлин") + choice("R", "Рим") +
                                     choice("L", "Лион") + choice("M", "Мадрид"));

std::string manifest(const std::vector<std::string>& hrefs) {
    std::string resources;
    for (const auto& href : hrefs)
        resources +=
            "<resource identifier=\"r\" type=\"imsqti_item_xmlv2p1\" href=\"" + href + "\"/>\n";
    return "<?xml version=\"1.0\"?>\n<manifest "
           "xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\">\n<resources>\n" +
           resources + "</resources>\n</manifest>\n";
}

// An item named by the manifest is missing, another is not well-formed, and
// the one chosen by its title has faults of its own.
const std::string package = testing::zip(
    {{"imsmanifest.xml", manifest({"items/gone.xml", "items/broken.xml", "items/q.xml"})},
     {"items/broken.xml", "<?xml version=\"1.0\"?>\n<assessmentItem>\n<a></b>\n"},
     {"items/q.xml", qti_item("Q", {"A X", "B Y", "C"},             // 7:1 one identifier
                              choice("A", "а") + choice("B", "а") + // 15:1 again
                                  choice("C", "в"),
                              choice("X", "x") + choice("Y", "y"))}});

const Case cases[] = {
    {"csv",
     "t.csv",
     csv,
     {{"t.csv", 3, 18, "След затварящите кавички"},
      {"t.csv", 4, 13, "„none.tpic“ липсва"},
      {"t.csv", 5, 1, "само на двойка"},
      {"t.csv", 6, 1, "„Франция“ се повтаря"},
      {"t.csv", 7, 7, "извън колоните"}}},
    {"gift",
     "t.gift",
     gift,
     {{"t.gift", 3, 1, "няма „->“"},
      {"t.gift", 4, 1, "„Франция“ се повтаря"},
      {"t.gift", 7, 23, "„~“ тук го прави въпрос с избор"},
      {"t.gift", 9, 19, "стига до следващия въпрос на ред 12"}}},
    {"moodle",
     "t.xml",
     moodle,
     {{"t.xml", 7, 1, "няма отговор"},
      {"t.xml", 8, 28, "не е вградена"},
      {"t.xml", 9, 1, "„Франция“ се повтаря"},
      {"t.xml", 10, 28, "„x.png“"}}},
    {"qti",
     "t.xml",
     qti,
     {{"t.xml", 7, 1, "два идентификатора"},
      {"t.xml", 8, 1, "назовава „X“"},
      {"t.xml", 18, 1, "няма текст"},
      {"t.xml", 19, 1, "„Франция“ се повтаря"},
      {"t.xml", 20, 40, "„none.png“ липсва"}}},
    // A header without the right column: the rows' meaning is unknown, yet
    // they are read for what is wrong in their form.
    {"csv_header_without_right",
     "h.csv",
     "left;obqsnenie\n\"a\"x;b\nc;d;e;f;g\n",
     {{"h.csv", 1, 1, "left и right"},
      {"h.csv", 1, 6, "Непозната колона „obqsnenie“"},
      {"h.csv", 2, 4, "След затварящите кавички"}}},
};

class AllErrors : public ::testing::TestWithParam<Case> {};

TEST_P(AllErrors, AreReportedInOneRoundInTheOrderOfTheFileAndNothingOpens) {
    const Case& c = GetParam();
    const LoadResult loaded = load(c.file, c.bytes);
    EXPECT_FALSE(loaded.content);
    EXPECT_FALSE(loaded.authored);
    ASSERT_EQ(loaded.errors.size(), c.faults.size()) << told(loaded);
    for (std::size_t i = 0; i < c.faults.size(); ++i) {
        const Fault& want = c.faults[i];
        const LoadError& got = loaded.errors[i];
        EXPECT_EQ(got.file, want.file) << told(loaded);
        EXPECT_EQ(got.where.line, want.line) << told(loaded);
        EXPECT_EQ(got.where.column, want.column) << told(loaded);
        EXPECT_NE(got.message.find(want.says), std::string::npos) << told(loaded);
    }
    const CheckReport report = check_report(c.file, loaded);
    EXPECT_EQ(report.exit_code, 1);
    EXPECT_EQ(std::count(report.text.begin(), report.text.end(), '\n'),
              static_cast<long>(c.faults.size()))
        << report.text;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, AllErrors, ::testing::ValuesIn(cases),
                         [](const auto& row) { return std::string(row.param.name); });

// The package's own faults, and the chosen item's when it is named: its
// title picks it whatever stood before it.
TEST(AllErrorsInAPackage, NameTheFileInsideThePackageWhereEachStands) {
    const LoadResult loaded = load("p.zip", package, {"Q"});
    EXPECT_FALSE(loaded.content);
    std::vector<std::string> places;
    for (const LoadError& e : loaded.errors)
        places.push_back(e.file + ":" + std::to_string(e.where.line) + ":" +
                         std::to_string(e.where.column));
    EXPECT_EQ(places,
              (std::vector<std::string>{"p.zip/imsmanifest.xml:4:1", "p.zip/items/broken.xml:3:4",
                                        "p.zip/items/q.xml:7:1", "p.zip/items/q.xml:15:1"}))
        << told(loaded);
}

// Chosen as the first or by number, an item after one that could not be
// read may not be the one meant: only the package's faults are said.
TEST(AllErrorsInAPackage, AnItemAfterAnUnreadableOneIsCheckedOnlyWhenNamed) {
    for (const std::string selector : {"", "1"}) {
        const LoadResult loaded = load("p.zip", package, {selector});
        EXPECT_FALSE(loaded.content);
        ASSERT_EQ(loaded.errors.size(), 2u) << told(loaded);
        EXPECT_EQ(loaded.errors[0].file, "p.zip/imsmanifest.xml");
        EXPECT_EQ(loaded.errors[1].file, "p.zip/items/broken.xml");
    }
}

// The same in GIFT: the first matching question after a question that is
// not closed may not be the first the teacher wrote.
TEST(AllErrors, AGiftQuestionAfterABrokenOneIsCheckedOnlyWhenNamed) {
    const std::string file = "::A:: {\n=a -> b\n\n::B:: {\n=c -> c2\n=c -> d\n}\n";
    const LoadResult first = load("t.gift", file);
    ASSERT_EQ(first.errors.size(), 1u) << told(first);
    EXPECT_EQ(first.errors[0].where.line, 1);
    const LoadResult named = load("t.gift", file, {"B"});
    ASSERT_EQ(named.errors.size(), 2u) << told(named);
    EXPECT_EQ(named.errors[1].where.line, 6);
    EXPECT_NE(named.errors[1].message.find("се повтаря"), std::string::npos) << told(named);
}

// Where going on means nothing, that is the last error said: text that is
// not UTF-8 and XML that is not well-formed, which say that more may follow,
// and a quote left open to the end of the file, after the rows before it.
TEST(AllErrors, StopWhereGoingOnMeansNothing) {
    struct Stop {
        const char* file;
        std::string bytes;
        int line;
        const char* says;
        std::size_t errors;
        bool more_may_follow;
    };
    const Stop stops[] = {
        {"t.gift", "::A:: {=a}\n\n::B:: {=b -> \xC3\x28}\n", 3, "UTF-8", 1, true},
        {"t.xml", moodle.substr(0, moodle.size() - 8) + "</quit>\n", 13, "</quit>", 1, true},
        {"t.csv", "a,b,,,x\nc,\"d\n", 2, "не се затварят", 2, false},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.file + std::string(" ") + stop.says);
        const LoadResult loaded = load(stop.file, stop.bytes);
        EXPECT_FALSE(loaded.content);
        ASSERT_EQ(loaded.errors.size(), stop.errors) << told(loaded);
        const std::string& last = loaded.errors.back().message;
        EXPECT_EQ(loaded.errors.back().where.line, stop.line) << told(loaded);
        EXPECT_NE(last.find(stop.says), std::string::npos) << told(loaded);
        EXPECT_EQ(last.ends_with(" Проверката спира тук: след това място може да има и други "
                                 "грешки."),
                  stop.more_may_follow)
            << told(loaded);
    }
}

// Fifty errors at most, whichever step found them: the reader's own and the
// checks' together, the earliest by place, then how many more there are.
TEST(AllErrors, AreCappedAcrossTheReaderAndTheChecks) {
    std::string csv_rows = "Франция,Париж\n";
    for (int i = 0; i < 30; ++i)
        csv_rows += ",b" + std::to_string(i) + ",why\n"; // the reader's
    for (int i = 0; i < 40; ++i)
        csv_rows += "Франция,p" + std::to_string(i) + "\n"; // the checks'
    const LoadResult loaded = load("t.csv", csv_rows);
    EXPECT_FALSE(loaded.content);
    ASSERT_EQ(loaded.errors.size(), limits::reported_errors + 1) << told(loaded);
    EXPECT_EQ(loaded.errors.front().where.line, 2);
    EXPECT_EQ(loaded.errors[limits::reported_errors - 1].where.line,
              static_cast<int>(limits::reported_errors) + 1);
    EXPECT_EQ(files::describe(loaded.errors.back()),
              "t.csv: Показани са първите 50 грешки; има още 20 грешки. Поправете показаните и "
              "проверете файла отново, за да видите следващите.");
}

// A reader that finds fifty of its own stops there and says so, in every
// kind.
TEST(AllErrors, AReaderStopsAtFiftyOfItsOwnAndSaysSo) {
    std::string csv_rows, gift_questions, subquestions, choices;
    for (int i = 0; i < 80; ++i) {
        csv_rows += "\"a\"x,b\n";
        gift_questions += "::Q" + std::to_string(i) + ":: {\n=a -> b\n\n";
        subquestions += subquestion("a" + std::to_string(i), "");
        choices += choice("c" + std::to_string(i), "");
    }
    const std::string files[][2] = {
        {"t.csv", csv_rows},
        {"t.gift", gift_questions},
        {"t.xml", "<quiz><question type=\"matching\">" + subquestions + "</question></quiz>"},
        {"t.xml", qti_item("t", {"c0 r"}, choices, choice("r", "r"))},
    };
    for (const auto& [file, bytes] : files) {
        SCOPED_TRACE(file);
        const LoadResult loaded = load(file, bytes);
        EXPECT_FALSE(loaded.content);
        ASSERT_EQ(loaded.errors.size(), limits::reported_errors + 1) << told(loaded);
        EXPECT_EQ(files::describe(loaded.errors.back()),
                  file + ": Показани са първите 50 грешки и проверката спря; файлът може да има "
                         "и още. Поправете показаните и проверете файла отново.");
    }
}

} // namespace kiv::content::files::all_errors
