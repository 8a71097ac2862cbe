#pragma once
// An attempt's lines as the teacher reads them: each recorded line with its
// texts and verdict, then each combination the learner never gave.

#include "content/test_content.h"
#include "results/collect.h"

#include <string>
#include <vector>

namespace kiv::results {

struct ReviewedLine {
    int left_item = 0; // from 1
    std::string left;
    std::string chosen;  // empty: no answer was given
    std::string correct; // the partner's text; empty for an item without one
    bool right = false;
};

std::vector<ReviewedLine> review_lines(const CollectedAttempt& a, const content::TestContent& test,
                                       const Interaction& in);

// The explanation lines of left item k, when the test gives them.
std::vector<std::string> explanation_of(const content::TestContent& test, int left_item);

} // namespace kiv::results
