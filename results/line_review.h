#pragma once
// An attempt's lines as the teacher reads them: each recorded line with its
// texts and verdict, then each combination the learner never gave.

#include "content/content.h"
#include "results/collect.h"

#include <string>
#include <string_view>
#include <vector>

namespace kiv::results {

// The texts are the test's own and live as long as test and in do.
struct ReviewedLine {
    int left_item = 0; // from 1
    std::string_view left;
    int target = 0;           // the chosen target, from 1; 0 for none
    std::string_view chosen;  // empty: no answer was given
    std::string_view correct; // the partner's text; empty for an item without one
    bool right = false;
};

// Into lines, emptied first, so that one vector serves a whole class.
void review_lines(const CollectedAttempt& a, const content::TestContent& test,
                  const Interaction& in, std::vector<ReviewedLine>& lines);

// The explanation lines of left item k, when the test gives them.
const std::vector<std::string>& explanation_of(const content::TestContent& test, int left_item);

} // namespace kiv::results
