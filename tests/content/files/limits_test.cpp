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
    for (std::size_t i = 0; i < n; ++i)
        text += "я";
    return text;
}

// The one test every kind writes: a title, the pairs (phrase, b) and (c, d),
// the first with explanation lines.
struct Test {
    std::string title = "T";
    std::string phrase = "a";
    std::vector<std::string> explanation;
};

std::string kiv_file(const Test& t) {
    std::string lines;
    for (const auto& line : t.explanation)
        lines += (lines.empty() ? "" : ", ") + ("\"" + line + "\"");
    return "title = \"" + t.title + "\"\n[[pair]]\nleft = \"" + t.phrase +
           "\"\nright = \"b\"\nexplanation = [" + lines +
           "]\n[[pair]]\nleft = \"c\"\nright = \"d\"\n";
}

std::string gift(const Test& t) {
    return "::" + t.title + ":: Q {\n=" + t.phrase + " -> b\n=c -> d\n}\n";
}

std::string csv(const Test& t) {
    std::string cell;
    for (const auto& line : t.explanation)
        cell += (cell.empty() ? "" : "\n") + line;
    return t.phrase + ",b,\"" + cell + "\"\nc,d\n";
}

struct Kind {
    const char* file;
    std::string (*write)(const Test&);
};

const Kind kivs{"t.kiv", kiv_file};
const Kind gifts{"t.gift", gift};
const Kind csvs{"t.csv", csv};

struct LimitCase {
    const char* name;
    Test test;
    bool accepted;
    // The kinds that can hold the piece: GIFT has no explanations, CSV no
    // title.
    std::vector<Kind> kinds;
};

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
    t.explanation = {"x", letters(n)};
    return t;
}

Test with_explanation_lines(std::size_t n) {
    Test t;
    t.explanation.assign(n, "ред");
    return t;
}

class SameLimitForEveryKind : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SameLimitForEveryKind, JudgesThePieceAlike) {
    const LimitCase& c = GetParam();
    const toolkit::NoPictureDecoder decoder;
    const MemoryFiles none;
    std::vector<std::string> messages;
    for (const Kind& kind : c.kinds) {
        const std::string bytes = kind.write(c.test);
        const ReadResult read = read_authored_test(kind.file, bytes, {});
        std::string message;
        if (read.ok()) {
            const LoadResult loaded = make_test_content(*read.test, kind.file, none, decoder);
            EXPECT_EQ(loaded.content.has_value(), c.accepted)
                << kind.file << ": " << (loaded.errors.empty() ? "" : loaded.errors[0].message);
            if (!loaded.errors.empty())
                message = loaded.errors[0].message;
        } else {
            EXPECT_FALSE(c.accepted) << kind.file << ": " << read.errors[0].message;
            message = read.errors[0].message;
        }
        messages.push_back(message);
    }
    for (std::size_t i = 1; i < messages.size(); ++i)
        EXPECT_EQ(messages[i], messages[0]) << c.kinds[i].file << " and " << c.kinds[0].file;
}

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
                  {kivs, csvs}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace kiv::content::files
