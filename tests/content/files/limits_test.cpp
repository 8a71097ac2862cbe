// One limit for every kind of file: the same title, phrase or explanation is
// accepted, or refused with the same words, whether it stands in Kiv's own
// file or in a file an importer reads.
#include "content/files/import.h"
#include "content/files/limits.h"
#include "content/files/load_test_file.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kiv::content::files {
namespace {

// A text of n characters of two bytes each, so that a limit counted in bytes
// would show.
std::string letters(std::size_t n) {
    std::string text;
    // Each pass adds one character of two bytes, so letters(3) is three characters and six bytes.
    // A limit of 3 counted in bytes would refuse it, and a limit counted in characters accepts it.
    for (std::size_t i = 0; i < n; ++i)
        text += "я";
    return text;
}

// The one test every kind writes: a title, the pairs (phrase, b) and (c, d),
// the first with explanation lines.
struct Test {
    // The defaults are short and within every limit, so a refusal can only come from the one piece
    // a case changes.
    std::string title = "T";
    std::string phrase = "a";
    // Empty by default. kiv_file then writes "explanation = []" and csv writes an empty quoted
    // cell.
    std::vector<std::string> explanation;
};

// The lines are joined as quoted strings with ", " between them, so {"x", "y"} becomes ["x", "y"].
// Texts go between quotes as they are, so a case's text must hold no quote or backslash. The
// second pair (c, d) follows every time.
std::string kiv_file(const Test& t) {
    std::string lines;
    for (const auto& line : t.explanation)
        lines += (lines.empty() ? "" : ", ") + ("\"" + line + "\"");
    return "title = \"" + t.title + "\"\n[[pair]]\nleft = \"" + t.phrase +
           "\"\nright = \"b\"\nexplanation = [" + lines +
           "]\n[[pair]]\nleft = \"c\"\nright = \"d\"\n";
}

// The title goes between :: markers and each pair is written as "=left -> right". The explanation
// is never written, which is why explanation cases leave gifts out of their kinds.
std::string gift(const Test& t) {
    return "::" + t.title + ":: Q {\n=" + t.phrase + " -> b\n=c -> d\n}\n";
}

// No title is written. The explanation lines become one quoted third cell joined by newlines. The
// c,d row has no third cell.
std::string csv(const Test& t) {
    std::string cell;
    for (const auto& line : t.explanation)
        cell += (cell.empty() ? "" : "\n") + line;
    return t.phrase + ",b,\"" + cell + "\"\nc,d\n";
}

// file is the name handed to read_authored_test and make_test_content. write produces that kind's
// bytes for a Test.
struct Kind {
    const char* file;
    std::string (*write)(const Test&);
};

const Kind kivs{"t.kiv", kiv_file};
const Kind gifts{"t.gift", gift};
const Kind csvs{"t.csv", csv};

// accepted is the verdict every listed kind must reach. A case lists only the kinds whose writer
// can express its piece.
struct LimitCase {
    const char* name;
    Test test;
    bool accepted;
    // The kinds that can hold the piece: GIFT has no explanations, CSV no
    // title.
    std::vector<Kind> kinds;
};

// PrintTo lets gtest name a failing case by its name instead of printing long texts.
void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

Test with_title(std::size_t n) {
    Test t;
    t.title = letters(n);
    return t;
}

Test with_phrase(std::size_t n) {
    Test t;
    t.phrase = letters(n);
    return t;
}

Test with_explanation_line(std::size_t n) {
    Test t;
    // The long line comes second, after "x", so the limit is checked on a line other than the
    // first.
    t.explanation = {"x", letters(n)};
    return t;
}

Test with_phrase_text(std::string text) {
    Test t;
    t.phrase = std::move(text);
    return t;
}

Test with_explanation_lines(std::size_t n) {
    Test t;
    // n copies of one short line, so only the number of lines can reach a limit.
    t.explanation.assign(n, "ред");
    return t;
}

class SameLimitForEveryKind : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SameLimitForEveryKind, JudgesThePieceAlike) {
    const LimitCase& c = GetParam();
    const base::NoPictureDecoder decoder;
    const MemoryFiles none;
    std::vector<std::string> messages;
    // Each kind is written, read, and then loaded. A refusal can come at either step, and in both
    // cases the first error message is kept for comparison.
    for (const Kind& kind : c.kinds) {
        const std::string bytes = kind.write(c.test);
        const ReadResult read = read_authored_test(kind.file, bytes, {});
        std::string message;
        if (read.ok()) {
            // The written texts name no picture, so the empty MemoryFiles and the decoder are
            // never asked for one.
            const LoadResult loaded = make_test_content(*read.test, kind.file, none, decoder);
            EXPECT_EQ(loaded.content.has_value(), c.accepted)
                << kind.file << ": " << (loaded.errors.empty() ? "" : loaded.errors[0].message);
            // An accepted load without errors leaves message empty, so accepted cases compare
            // empty strings across kinds.
            if (!loaded.errors.empty())
                message = loaded.errors[0].message;
        } else {
            // A failed read is taken to carry at least one error, and its first message stands for
            // this kind.
            EXPECT_FALSE(c.accepted) << kind.file << ": " << read.errors[0].message;
            message = read.errors[0].message;
        }
        messages.push_back(message);
    }
    // Every kind must give the first kind's words. For example, phrase_over_limit must give the
    // same message from .kiv, .gift and .csv, whether the reader or the loader refused it.
    for (std::size_t i = 1; i < messages.size(); ++i)
        EXPECT_EQ(messages[i], messages[0]) << c.kinds[i].file << " and " << c.kinds[0].file;
}

// Each limit is tried at its value and one past it. Because letters gives two bytes per character,
// an at-limit case loads only if the count is in characters. The last argument names each
// generated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Limits, SameLimitForEveryKind,
    ::testing::Values(
        LimitCase{"title_at_limit", with_title(limits::line_characters), true, {kivs, gifts}},
        LimitCase{"title_of_1500", with_title(1500), true, {kivs, gifts}},
        LimitCase{
            "title_over_limit", with_title(limits::line_characters + 1), false, {kivs, gifts}},
        LimitCase{
            "phrase_at_limit", with_phrase(limits::phrase_characters), true, {kivs, gifts, csvs}},
        LimitCase{"phrase_over_limit",
                  with_phrase(limits::phrase_characters + 1),
                  false,
                  {kivs, gifts, csvs}},
        LimitCase{"explanation_line_at_limit",
                  with_explanation_line(limits::line_characters),
                  true,
                  {kivs, csvs}},
        LimitCase{"explanation_line_over_limit",
                  with_explanation_line(limits::line_characters + 1),
                  false,
                  {kivs, csvs}},
        LimitCase{"explanation_lines_at_limit",
                  with_explanation_lines(limits::explanation_lines),
                  true,
                  {kivs, csvs}},
        LimitCase{"explanation_lines_over_limit",
                  with_explanation_lines(limits::explanation_lines + 1),
                  false,
                  {kivs, csvs}},
        // What the learner cannot see yet changes what is read: refused in
        // every kind alike, whatever the kind's own escapes.
        LimitCase{
            "phrase_with_c1_control", with_phrase_text("a\u009Bb"), false, {kivs, gifts, csvs}},
        LimitCase{
            "phrase_with_next_line", with_phrase_text("a\u0085b"), false, {kivs, gifts, csvs}},
        LimitCase{"phrase_with_right_to_left_override",
                  with_phrase_text("abc\u202Edef"),
                  false,
                  {kivs, gifts, csvs}},
        LimitCase{
            "phrase_with_bidi_isolate", with_phrase_text("\u2067abc"), false, {kivs, gifts, csvs}},
        LimitCase{"phrase_with_zero_width_space",
                  with_phrase_text("a\u200Bb"),
                  false,
                  {kivs, gifts, csvs}},
        LimitCase{
            "phrase_with_word_joiner", with_phrase_text("a\u2060b"), false, {kivs, gifts, csvs}},
        LimitCase{"phrase_with_byte_order_mark_inside",
                  with_phrase_text("a\uFEFFb"),
                  false,
                  {kivs, gifts, csvs}},
        // Their neighbours are letters and stay.
        LimitCase{"phrase_with_visible_neighbours",
                  with_phrase_text("\u00A0\u200A\u2010\u2065\u206A\u202F\u00C0ж"),
                  true,
                  {kivs, gifts, csvs}}),
    [](const auto& row) { return std::string(row.param.name); });

// Well-formed UTF-8 only, in every kind: the shortest form of each code
// point, no surrogate halves, nothing above U+10FFFF, no sequence cut short;
// the edges of each of those ranges are letters.
struct Utf8Case {
    const char* name;
    const char* bytes;
    bool accepted;
};

void PrintTo(const Utf8Case& c, std::ostream* out) {
    *out << c.name;
}

class Utf8InEveryKind : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8InEveryKind, IsAcceptedOnlyWellFormed) {
    const Utf8Case& c = GetParam();
    const base::NoPictureDecoder decoder;
    const MemoryFiles none;
    for (const Kind& kind : {kivs, gifts, csvs}) {
        // The bytes sit between "a" and "b" in the phrase, and every writer copies the phrase
        // unchanged.
        const std::string bytes = kind.write(with_phrase_text(std::string("a") + c.bytes + "b"));
        const ReadResult read = read_authored_test(kind.file, bytes, {});
        // The && stops at a failed read, so make_test_content is only called on a test that was
        // read. loaded is true only when content came out.
        const bool loaded =
            read.ok() && make_test_content(*read.test, kind.file, none, decoder).content;
        // Only a read error is printed. A refusal at load time shows an empty message here.
        EXPECT_EQ(loaded, c.accepted)
            << kind.file << ": " << (read.errors.empty() ? "" : read.errors[0].message);
    }
}

// Each refused form is paired with an accepted neighbour at the edge of its range. For example,
// both surrogate halves are refused while U+D7FF and U+E000 on either side load.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8InEveryKind,
    ::testing::Values(Utf8Case{"overlong_slash", "\xC0\xAF", false},
                      Utf8Case{"overlong_two_bytes", "\xC1\xBF", false},
                      Utf8Case{"overlong_three_bytes", "\xE0\x80\xAF", false},
                      Utf8Case{"overlong_four_bytes", "\xF0\x8F\xBF\xBF", false},
                      Utf8Case{"high_surrogate", "\xED\xA0\x80", false},
                      Utf8Case{"low_surrogate", "\xED\xBF\xBF", false},
                      Utf8Case{"above_u10ffff", "\xF4\x90\x80\x80", false},
                      Utf8Case{"lead_f5", "\xF5\x80\x80\x80", false},
                      Utf8Case{"cut_short", "\xE2\x82", false},
                      Utf8Case{"lone_continuation", "\x80", false},
                      Utf8Case{"u0800_shortest", "\xE0\xA0\x80", true},
                      Utf8Case{"ud7ff_before_surrogates", "\xED\x9F\xBF", true},
                      Utf8Case{"ue000_after_surrogates", "\xEE\x80\x80", true},
                      Utf8Case{"u10000_shortest", "\xF0\x90\x80\x80", true},
                      Utf8Case{"u10ffff_last", "\xF4\x8F\xBF\xBF", true}),
    [](const auto& row) { return std::string(row.param.name); });

// Exactly as many pairs as a side may hold load, in every kind; one more is
// refused.
TEST(Limits, ExactlyAsManyPairsAsAllowedLoadInEveryKind) {
    const base::NoPictureDecoder decoder;
    const MemoryFiles none;
    // The count runs at the limit, then one past it.
    for (const int count : {limits::phrases_per_side, limits::phrases_per_side + 1}) {
        std::string toml = "title = \"T\"\n";
        std::string gift = "::T:: Q {\n";
        std::string csv;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            // The same numbered pairs l0/r0, l1/r1, and so on are built in three syntaxes. The
            // TOML text is handed over under the name t.toml.
            toml += "[[pair]]\nleft = \"l" + n + "\"\nright = \"r" + n + "\"\n";
            gift += "=l" + n + " -> r" + n + "\n";
            csv += "l" + n + ",r" + n + "\n";
        }
        gift += "}\n";
        for (const auto& [file, bytes] :
             {std::pair{"t.toml", toml}, std::pair{"t.gift", gift}, std::pair{"t.csv", csv}}) {
            const ReadResult read = read_authored_test(file, bytes, {});
            bool loaded = false;
            if (read.ok()) {
                const LoadResult result = make_test_content(*read.test, file, none, decoder);
                loaded = result.content.has_value();
                if (loaded) {
                    // Pairs with distinct sides give one correct combination each, so a loaded
                    // test must count exactly count of them.
                    EXPECT_EQ(result.content->correct_combinations(), count) << file;
                }
            }
            // Loading must succeed exactly at the limit and fail one past it, in every kind.
            EXPECT_EQ(loaded, count == limits::phrases_per_side)
                << file << " with " << count
                << " pairs: " << (read.errors.empty() ? "" : read.errors[0].message);
        }
    }
}

} // namespace
} // namespace kiv::content::files
