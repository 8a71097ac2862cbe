// Writing a test as Kiv's file and reading it again gives the same test: the
// built-in one, the samples, and texts full of what TOML must escape.
#include "content/content.h"
#include "content/files/check_report.h"
#include "content/files/kiv/kiv_file.h"
#include "content/files/text_checks.h"
#include "support/line_ends.h"
#include "support/test_picture_decoder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using kiv::test_support::plain_lines;

using namespace kiv::content::files;
using kiv::content::TestContent;

// The test without the places in its file, the instruction in plain lines.
void expect_same(const AuthoredTest& a, const AuthoredTest& b) {
    EXPECT_EQ(a.title, b.title);
    // Only the written test goes through plain_lines, since the reader gives back plain lines; the
    // argument order matters: a is the test that was written, b the one read back.
    EXPECT_EQ(plain_lines(a.instruction), b.instruction);
    EXPECT_EQ(a.layout.window_width, b.layout.window_width);
    EXPECT_EQ(a.layout.left_list_left, b.layout.left_list_left);
    EXPECT_EQ(a.layout.left_list_width, b.layout.left_list_width);
    EXPECT_EQ(a.layout.right_list_left, b.layout.right_list_left);
    EXPECT_EQ(a.layout.right_list_width, b.layout.right_list_width);
    EXPECT_EQ(a.order, b.order);
    // An ASSERT, so the loop below never indexes b.pairs past its end when the counts differ.
    ASSERT_EQ(a.pairs.size(), b.pairs.size());
    for (std::size_t k = 0; k < a.pairs.size(); ++k) {
        EXPECT_EQ(a.pairs[k].left, b.pairs[k].left) << k;
        EXPECT_EQ(a.pairs[k].right, b.pairs[k].right) << k;
        EXPECT_EQ(a.pairs[k].explanation, b.pairs[k].explanation) << k;
        EXPECT_EQ(a.pairs[k].picture, b.pairs[k].picture) << k;
    }
    // Only the text of each phrase is compared; the rest of AuthoredPhrase is left out of the
    // check.
    auto texts = [](const std::vector<AuthoredPhrase>& ps) {
        std::vector<std::string> out;
        for (const auto& p : ps)
            out.push_back(p.text);
        return out;
    };
    EXPECT_EQ(texts(a.left_only), texts(b.left_only));
    EXPECT_EQ(texts(a.right_only), texts(b.right_only));
    EXPECT_EQ(a.store.address, b.store.address);
    EXPECT_EQ(a.store.explanation_header, b.store.explanation_header);
    EXPECT_EQ(a.store.explanation_flags, b.store.explanation_flags);
    EXPECT_EQ(a.store.explanations_after_pairs, b.store.explanations_after_pairs);
    EXPECT_EQ(a.store.picture_header, b.store.picture_header);
    EXPECT_EQ(a.store.picture_flags, b.store.picture_flags);
    EXPECT_EQ(a.store.pictures_after_pairs, b.store.pictures_after_pairs);
    // Stops here when only one side has a results table, so results is dereferenced only when both
    // have one.
    ASSERT_EQ(a.results.has_value(), b.results.has_value());
    if (a.results) {
        EXPECT_EQ(a.results->folder, b.results->folder);
        EXPECT_EQ(a.results->pass_percent, b.results->pass_percent);
        // folder_where is not compared, so a results table may sit on another line once written.
        EXPECT_EQ(a.results->ask_class, b.results->ask_class);
    }
}

// Compares content as the program loads it: lists by their entries, and pictures by size and by
// whether each one decoded, never by pixels.
void expect_same(const TestContent& a, const TestContent& b) {
    for (std::size_t i = 0; i < a.Danni.size(); ++i)
        EXPECT_EQ(a.Danni[i].entries(), b.Danni[i].entries()) << "Danni " << i;
    ASSERT_EQ(a.Otgowor.size(), b.Otgowor.size());
    for (std::size_t k = 0; k < a.Otgowor.size(); ++k)
        EXPECT_EQ(a.Otgowor[k].entries(), b.Otgowor[k].entries()) << "Otgowor " << k;
    // The instruction gets the same plain-lines treatment as in the authored comparison.
    EXPECT_EQ(plain_lines(a.Ukazanie), b.Ukazanie);
    EXPECT_EQ(a.Spis_graf.entries(), b.Spis_graf.entries());
    ASSERT_EQ(a.Graphika.size(), b.Graphika.size());
    for (std::size_t k = 0; k < a.Graphika.size(); ++k) {
        EXPECT_EQ(a.Graphika[k].width, b.Graphika[k].width) << k;
        EXPECT_EQ(a.Graphika[k].height, b.Graphika[k].height) << k;
        EXPECT_EQ(a.Graphika[k].picture == nullptr, b.Graphika[k].picture == nullptr) << k;
    }
    EXPECT_EQ(a.address, b.address);
    EXPECT_EQ(a.correct_combinations(), b.correct_combinations());
    EXPECT_EQ(a.order, b.order);
}

// Each read error becomes a non-fatal failure, and a test that was not read comes back as an empty
// AuthoredTest, so later checks report differences instead of stopping the test.
AuthoredTest read_or_fail(std::string_view bytes, const std::string& name) {
    ReadResult r = read_kiv_file(bytes, name);
    for (const auto& e : r.errors)
        ADD_FAILURE() << describe(e);
    return r.test.value_or(AuthoredTest{});
}

TEST(KivFileRoundTrip, BuiltInTestComesBackWithItsStore) {
    const AuthoredTest original = read_or_fail(kiv::content::built_in_test_file(), "built-in");
    const std::string written = write_kiv_file(original);
    const AuthoredTest again = read_or_fail(written, "written");
    expect_same(original, again);
    // Written twice, the same text: the writer depends only on the test.
    EXPECT_EQ(write_kiv_file(again), written);

    // An empty folder and a decoder of nothing: the load can use only the written text, and
    // pictures are checked only for presence.
    const MemoryFiles none;
    const kiv::base::NoPictureDecoder decoder;
    const LoadResult loaded = load_kiv_test(written, "written", none, decoder);
    ASSERT_TRUE(loaded.content);
    // The written file must load to exactly the built-in content, so the authored form holds all
    // that content.
    expect_same(kiv::content::built_in_content(), *loaded.content);
}

TEST(KivFileRoundTrip, TextsThatTomlMustEscapeSurvive) {
    AuthoredTest t;
    // Tab, quote and backslash must be escaped in a TOML basic string; the no-break space is
    // non-ASCII text that must come back unchanged.
    t.title = "Tab\there, quote \" and backslash \\ and \u00A0";
    // The text starts with a newline, which TOML drops right after the opening quotes of a
    // multi-line string. It also holds a triple quote and ends in a lone quote, so the writer must
    // escape all three.
    t.instruction = "\nFirst line starts after an empty one \r\nquotes \"\"\" and \\\r\n  "
                    "ends in spaces  \n\"";
    t.layout.window_width = 9000;
    AuthoredPair p;
    // Neither the writer nor the reader may trim these spaces.
    p.left = "  leading and trailing  ";
    // The two letters look alike but differ in bytes, so they must stay distinct.
    p.right = "Latin M and Cyrillic М";
    // An empty line, a literal backslash-n that must not turn into a newline, and a U+0001 control
    // character that TOML requires to be escaped.
    p.explanation = {"", "a line with \\n literally", "\u0001control"};
    p.picture = "pics/a b.png";
    t.pairs = {p};
    t.left_only = {{"\"quoted\"", {}}};
    // The writer must quote this text so that TOML does not take it for a comment.
    t.right_only = {{"'single'", {}}, {"# not a comment", {}}};
    // Each list starts with an empty entry, which must come back as an entry and not vanish.
    t.store.pictures_after_pairs = {"", "x.png"};
    t.store.explanations_after_pairs = {{}, {"x"}};
    const std::string written = write_kiv_file(t);
    expect_same(t, read_or_fail(written, "escapes"));
}

// A teacher writes the instruction in plain lines and nothing else; the
// writer does the same, whatever line ends the test came with.
TEST(KivFileRoundTrip, InstructionIsWrittenInPlainLines) {
    struct Case {
        std::string instruction;
        std::string written;
    };
    const Case cases[] = {
        {"Първи ред\r\nВтори ред\r\n", "instruction = \"\"\"\nПърви ред\nВтори ред\n\"\"\"\n"},
        {"Първи ред\nВтори ред", "instruction = \"\"\"\nПърви ред\nВтори ред\"\"\"\n"},
        // A CR that ends no line is kept, escaped.
        {"a\rb\r\nc\r", "instruction = \"\"\"\na\\rb\nc\\r\"\"\"\n"},
        {"Един ред\r\n", "instruction = \"\"\"\nЕдин ред\n\"\"\"\n"},
        {"Без край на реда", "instruction = \"Без край на реда\"\n"},
    };
    for (const Case& c : cases) {
        AuthoredTest t;
        t.title = "t";
        t.instruction = c.instruction;
        AuthoredPair pair;
        pair.left = "a";
        pair.right = "b";
        t.pairs = {pair};
        const std::string written = write_kiv_file(t);
        // The leading "\n" makes the expected text match only at the start of a line.
        EXPECT_NE(written.find("\n" + c.written), std::string::npos) << written;
        // Reading back gives the plain-lines form of the input; for example, "a\rb\r\nc\r" comes
        // back as "a\rb\nc\r", with only the CR LF changed.
        EXPECT_EQ(read_or_fail(written, "plain").instruction, plain_lines(c.instruction));
    }
}

TEST(KivFileRoundTrip, ResultsTableComesBackInEachForm) {
    AuthoredTest t = read_or_fail(kiv::content::built_in_test_file(), "built-in");
    // The built-in file has no results table, so each form below is the only one in its file.
    EXPECT_FALSE(t.results);
    // These forms cover a UNC path with backslashes to escape, an absent pass_percent, a
    // pass_percent of 0, and a folder with a space.
    const std::vector<AuthoredResults> forms = {
        {"\\\\server\\share\\7a", 60, true, {}, {}},
        {"results/7a", std::nullopt, false, {}, {}},
        {"/srv/kiv results", 0, false, {}, {}},
    };
    for (const AuthoredResults& form : forms) {
        t.results = form;
        const std::string written = write_kiv_file(t);
        const AuthoredTest again = read_or_fail(written, "results");
        expect_same(t, again);
        ASSERT_TRUE(again.results);
        // A line above 1 shows the reader recorded where in the written text it found the folder.
        EXPECT_GT(again.results->folder_where.line, 1) << written;
    }
}

TEST(KivFileRoundTrip, OrderOfEachListComesBack) {
    using kiv::content::PhraseOrder;
    AuthoredTest t = read_or_fail(kiv::content::built_in_test_file(), "built-in");
    // The alphabet on both sides is what a file without [order] means.
    EXPECT_EQ(write_kiv_file(t).find("[order]"), std::string::npos);
    // Writes and reads back all nine pairs of left and right order.
    for (const auto left : {PhraseOrder::Alphabet, PhraseOrder::Numbers, PhraseOrder::AsWritten})
        for (const auto right :
             {PhraseOrder::Alphabet, PhraseOrder::Numbers, PhraseOrder::AsWritten}) {
            t.order = {left, right};
            const std::string written = write_kiv_file(t);
            expect_same(t, read_or_fail(written, "order"));
        }
}

TEST(KivFileRoundTrip, ResultsTableAsATeacherWritesIt) {
    // The folder is in single quotes, a TOML literal string, so its backslashes stay as typed: the
    // value is \\srv\7a.
    const AuthoredTest t = read_or_fail("title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n"
                                        "[results]\nfolder = '\\\\srv\\7a'\npass_percent = 100\n"
                                        "ask = [\"class\", \"name\"]\n",
                                        "teacher.toml");
    ASSERT_TRUE(t.results);
    EXPECT_EQ(t.results->folder, "\\\\srv\\7a");
    EXPECT_EQ(t.results->pass_percent, 100);
    EXPECT_TRUE(t.results->ask_class);
    EXPECT_EQ(t.results->folder_where.line, 6);
    EXPECT_EQ(t.results->folder_where.column, 10);
}

class Sample : public ::testing::TestWithParam<const char*> {};

TEST_P(Sample, PassesTheCheckAndComesBackWhenWritten) {
    const std::string path = std::string(KIV_SOURCE_DIR) + "/examples/" + GetParam();
    const kiv::test_support::TestPictureDecoder decoder;
    const CheckReport report = check_test_file(path, decoder);
    EXPECT_EQ(report.exit_code, 0) << report.text;
    // Exactly one newline means the report is the single summary line, with no warnings.
    EXPECT_EQ(std::count(report.text.begin(), report.text.end(), '\n'), 1) << report.text;

    const LoadResult loaded = load_test_file(path, decoder);
    ASSERT_TRUE(loaded.content);
    ASSERT_TRUE(loaded.authored);
    // load_test_file gives the authored form as well, and that form is what gets written and read
    // back.
    const std::string written = write_kiv_file(*loaded.authored);
    expect_same(*loaded.authored, read_or_fail(written, "written"));
}

INSTANTIATE_TEST_SUITE_P(Examples, Sample,
                         ::testing::Values("capitals.kiv", "chasti-na-rechta.kiv",
                                           "vrahove-na-balgariya.kiv"));

TEST(SampleCheck, SummarisesPairsPhrasesExplanationsAndPictures) {
    const kiv::test_support::TestPictureDecoder decoder;
    const std::string dir = std::string(KIV_SOURCE_DIR) + "/examples/";
    EXPECT_EQ(check_test_file(dir + "capitals.kiv", decoder).text,
              dir + "capitals.kiv: наред: 6 двойки, фрази без двойка: 0 вляво и 1 вдясно, "
                    "обяснения: 5, картини: 0\n");
    EXPECT_EQ(check_test_file(dir + "vrahove-na-balgariya.kiv", decoder).text,
              dir + "vrahove-na-balgariya.kiv: наред: 5 двойки, фрази без двойка: 0 вляво и 1 "
                    "вдясно, обяснения: 5, картини: 5\n");
    // A missing file gives exit code 1 and a one-line message naming the path.
    const CheckReport missing = check_test_file(dir + "none.kiv", decoder);
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.text, dir + "none.kiv: Няма такъв файл. Проверете името и папката.\n");
}

} // namespace
