#pragma once

// The one grading of answer lines, for the test run and for the teacher's
// re-grading of records, so that both give the same grade for the same lines.

#include "content/content.h"

#include <span>
#include <string>
#include <string_view>

namespace kiv::content {

// An answer line by ids: left item k and right item j, both counted from 1 in
// the order of the test's lists.
struct LineIds {
    int left_item = 0;
    int right_item = 0;
};

struct Grade {
    int right_lines = 0; // lines whose right phrase is the left phrase's partner
    int denominator = 0; // the number of correct combinations
    int percent = 0;     // right lines of the denominator, 0 to 100
};

// Which right phrase belongs to a left phrase: the one rule that grading, the
// "ДА"/"НЕ" indicator, the explanations and the teacher's re-grading share.
// Left item k (k up to the number of correct combinations) belongs to the
// text of right item k, and an answer line is right when its right phrase
// reads the same as that text. A test may offer one answer to several left
// phrases by repeating its text on the right; where every right phrase
// differs, as in the built-in test, a line is right exactly when its two ids
// are equal.

// The text of left item's partner: right item k for left item k up to the
// number of correct combinations; empty for an item without one.
const std::string& partner_text(const TestContent& test, int left_item);

// Whether a line of left item with a right phrase reading right_text is right.
bool is_right_text(const TestContent& test, int left_item, std::string_view right_text);
bool is_right_line(const TestContent& test, LineIds line);

// Right lines times 100 over the denominator, halves going to the even
// neighbour (12.5 gives 12, 37.5 gives 38); 0 when there is nothing to grade.
int grade_percent(int right_lines, int denominator);

// The grade of the answer lines. A missing combination counts as wrong, a
// wrong line takes nothing away.
Grade grade(const TestContent& test, std::span<const LineIds> lines);

} // namespace kiv::content
