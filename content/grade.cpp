/*
 * Grades answer lines by one partner rule: left item k's partner is the text of right item k, a
 * line is right when its right item's text equals that partner, and grade counts those lines and
 * turns them into a percentage of the correct combinations.
 */
#include "content/grade.h"

#include <cmath>

namespace kiv::content {
namespace {
const std::string no_partner;
}

const std::string& partner_text(const TestContent& test, int left_item) {
    if (left_item < 1 || left_item > test.correct_combinations())
        return no_partner;
    return test.Danni[1].text(left_item - 1);
}

bool is_right_text(const TestContent& test, int left_item, std::string_view right_text) {
    const std::string& partner = partner_text(test, left_item);
    // An empty partner matches nothing, not even an empty right text.
    return !partner.empty() && right_text == partner;
}

bool is_right_line(const TestContent& test, LineIds line) {
    if (line.right_item < 1 || line.right_item > test.Danni[1].count())
        return false;
    return is_right_text(test, line.left_item, test.Danni[1].text(line.right_item - 1));
}

int grade_percent(int right_lines, int denominator) {
    if (denominator <= 0)
        return 0;
    // For 3 of 8 the quotient is 37.5, which nearbyint ties to the even 38; for 1 of 8 it is 12.5,
    // which goes to 12.
    return static_cast<int>(
        std::lround(std::nearbyint(static_cast<double>(right_lines) * 100.0 / denominator)));
}

Grade grade(const TestContent& test, std::span<const LineIds> lines) {
    Grade g;
    g.denominator = test.correct_combinations();
    for (const LineIds& line : lines)
        if (is_right_line(test, line))
            ++g.right_lines;
    g.percent = grade_percent(g.right_lines, g.denominator);
    return g;
}

} // namespace kiv::content
