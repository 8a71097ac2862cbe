// Every figure the teacher's files give is the grade the learner saw, rounded
// as the window rounds it (content::grade_percent, halves to the even
// neighbour), for shares that do not come out even: 1 of 3, 2 of 3, 1 of 8.

#include "content/content.h"
#include "content/grade.h"
#include "results/class_tables.h"
#include "results/collect.h"
#include "support/record_folder.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>

namespace kiv::results::figures {
namespace {

struct FigureCase {
    const char* name;
    int pairs;
    // Per learner, how many pairs (the first ones) they matched right.
    std::vector<int> right;
    // The percent the window showed each learner, as a teacher would work it out.
    std::vector<int> shown_percent;
};

void PrintTo(const FigureCase& c, std::ostream* out) {
    *out << c.name;
}

std::string learner_name(std::size_t i) {
    return "Ученик " + std::to_string(10 + i);
}

content::TestContent test_of(int pairs) {
    std::vector<std::string> left;
    std::vector<std::string> right;
    for (int k = 1; k <= pairs; ++k) {
        left.push_back("Ляво " + std::to_string(k));
        right.push_back("Дясно " + std::to_string(k));
    }
    content::TestContent test;
    test.Danni[0] = content::TextList(left);
    test.Danni[1] = content::TextList(right);
    return test;
}

// The first `right` pairs matched right; the others each matched with the
// next wrong one's partner, or left open where only one is wrong.
std::vector<content::LineIds> lines_of(int pairs, int right) {
    std::vector<content::LineIds> lines;
    for (int k = 1; k <= right; ++k)
        lines.push_back({k, k});
    if (pairs - right >= 2)
        for (int k = right + 1; k <= pairs; ++k)
            lines.push_back({k, k == pairs ? right + 1 : k + 1});
    return lines;
}

// A CSV of Kiv's as rows of cells; none of these cells is quoted.
std::vector<std::vector<std::string>> rows_of(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(csv);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::istringstream cells_in(line);
        std::string cell;
        while (std::getline(cells_in, cell, ','))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

class ClassFigures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(ClassFigures, AreTheGradeTheLearnerSaw) {
    const FigureCase& c = GetParam();
    const content::TestContent test = test_of(c.pairs);
    test_support::ScratchFolder folder("kiv-figures");
    std::vector<Attempt> attempts;
    std::vector<content::Grade> shown;
    for (std::size_t i = 0; i < c.right.size(); ++i) {
        Attempt a;
        a.learner = {learner_name(i), "7а"};
        a.finished = true;
        a.ended = std::chrono::system_clock::now();
        a.shown = a.ended - std::chrono::minutes(5);
        const std::vector<content::LineIds> lines = lines_of(c.pairs, c.right[i]);
        for (const content::LineIds& line : lines)
            a.lines.push_back({test.Danni[0].text(line.left_item - 1),
                               test.Danni[1].text(line.right_item - 1), line.left_item,
                               line.right_item});
        shown.push_back(content::grade(test, lines));
        ASSERT_EQ(shown.back().percent, c.shown_percent[i]) << learner_name(i);
        attempts.push_back(std::move(a));
    }
    test_support::deliver_all(test, {"figures.kiv", std::string(64, 'f')}, attempts, folder.path(),
                              {});
    const Collection collected = collect(test, {folder.path()}, std::nullopt);
    ASSERT_EQ(collected.attempts.size(), attempts.size());

    // attempts.csv: right lines and percent; lines.csv: a "ДА" per right line.
    std::map<std::string, std::vector<std::string>> attempt_row;
    for (const auto& row : rows_of(attempts_csv(collected)))
        if (row.size() >= 8)
            attempt_row[row[0]] = row;
    std::map<std::string, int> yes_lines;
    for (const auto& row : rows_of(lines_csv(collected, test)))
        if (row.size() == 7 && row[6] == "ДА")
            ++yes_lines[row[0]];
    const std::string report = report_html(collected, test, "figures.kiv");
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        const std::string name = learner_name(i);
        const std::string right = std::to_string(shown[i].right_lines);
        const std::string percent = std::to_string(shown[i].percent);
        ASSERT_TRUE(attempt_row.contains(name)) << name;
        EXPECT_EQ(attempt_row[name][6], right) << name;
        EXPECT_EQ(attempt_row[name][7], percent) << name;
        EXPECT_EQ(yes_lines[name], shown[i].right_lines) << name;
        const std::string of = right + " от " + std::to_string(c.pairs);
        EXPECT_NE(
            report.find("<td class=\"n\">" + of + "</td><td class=\"n\">" + percent + "%</td>"),
            std::string::npos)
            << name << " in the class table";
        EXPECT_NE(report.find("<h2>" + name + ", 7а</h2>\n<p>Верни: " + of + " (" + percent + "%)"),
                  std::string::npos)
            << name << "'s page";
    }
    // The pairs' table: the share of learners who matched each pair.
    for (int k = 1; k <= c.pairs; ++k) {
        int learners = 0;
        for (const int r : c.right)
            learners += r >= k ? 1 : 0;
        const std::string row =
            "<tr><td>Ляво " + std::to_string(k) + "</td><td>Дясно " + std::to_string(k) +
            "</td><td class=\"n\">" +
            std::to_string(content::grade_percent(learners, static_cast<int>(c.right.size()))) +
            "%</td>";
        EXPECT_NE(report.find(row), std::string::npos) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(UnevenShares, ClassFigures,
                         ::testing::Values(FigureCase{"one_of_three", 3, {1}, {33}},
                                           FigureCase{"two_of_three", 3, {2}, {67}},
                                           FigureCase{"sixths", 6, {1, 5, 4}, {17, 83, 67}},
                                           // 12.5, 37.5 and 62.5: the even neighbour, 12, 38 and
                                           // 62; and three learners share the pairs in thirds.
                                           FigureCase{"eighths", 8, {1, 3, 5}, {12, 38, 62}},
                                           // Eight learners: one of eight matched the second pair
                                           // (12.5%), five of eight the first (62.5%).
                                           FigureCase{"a_class_of_eight",
                                                      2,
                                                      {2, 1, 1, 1, 1, 0, 0, 0},
                                                      {100, 50, 50, 50, 50, 0, 0, 0}}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace kiv::results::figures
