// A record names each answer line by the ids of its items, as the window
// graded it: a test may repeat a phrase, and its text alone does not tell
// which of the items the learner took.

#include "content/content.h"
#include "content/grade.h"
#include "results/interaction.h"
#include "results/record_reader.h"
#include "results/statement.h"

#include <gtest/gtest.h>

namespace kiv::results::line_ids {
namespace {

struct IdsCase {
    const char* name;
    std::vector<std::string> left;
    std::vector<std::string> right;
    std::vector<content::LineIds> lines;
    const char* response; // the record's pattern
};

void PrintTo(const IdsCase& c, std::ostream* out) {
    *out << c.name;
}

class LineIds : public ::testing::TestWithParam<IdsCase> {};

TEST_P(LineIds, TheRecordGradesAsTheWindowDid) {
    const IdsCase& c = GetParam();
    content::TestContent test;
    test.Danni[0] = content::TextList(c.left);
    test.Danni[1] = content::TextList(c.right);
    Attempt a;
    a.learner = {"Ана", "7а"};
    a.finished = true;
    for (const content::LineIds& line : c.lines)
        a.lines.push_back({test.Danni[0].text(line.left_item - 1),
                           test.Danni[1].text(line.right_item - 1), line.left_item,
                           line.right_item});
    const RecordRead read =
        read_record(statement_json(test, {"t.kiv", std::string(64, 'a')}, {}, a, {"x", "y"}));
    ASSERT_TRUE(read.record) << read.refusal;
    EXPECT_EQ(response_pattern(read.record->response), c.response);
    const content::Grade shown = content::grade(test, c.lines);
    const content::Grade regraded =
        grade_response(test, interaction_of(test), read.record->response);
    EXPECT_EQ(regraded.right_lines, shown.right_lines);
    EXPECT_EQ(read.record->raw, shown.right_lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineIds,
    ::testing::Values(IdsCase{"second_of_a_repeated_left_phrase",
                              {"лук", "лук", "круша"},
                              {"зеленчук", "подправка", "плод"},
                              {{2, 2}},
                              "L2[.]R2"},
                      IdsCase{"repeated_left_phrase_answered_last_first",
                              {"лук", "лук", "круша"},
                              {"зеленчук", "подправка", "плод"},
                              {{2, 2}, {1, 1}, {3, 3}},
                              "L2[.]R2[,]L1[.]R1[,]L3[.]R3"},
                      // One answer offered twice is one target: either of its items is it.
                      IdsCase{"repeated_right_phrase",
                              {"ябълка", "круша"},
                              {"плод", "плод"},
                              {{1, 2}, {2, 1}},
                              "L1[.]R1[,]L2[.]R1"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace kiv::results::line_ids
