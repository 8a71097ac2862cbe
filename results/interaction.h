#pragma once
// A test as a matching interaction: its left phrases as sources L1, L2, ...
// in the file's order, its right phrases as targets R1, R2, ..., one target
// per distinct text in the order of first appearance (a shared answer is one
// target), and answers written as the pattern "L1[.]R2[,]L2[.]R1": source
// first, then target.

#include "content/content.h"
#include "content/grade.h"
#include "results/attempt.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::results {

struct Interaction {
    std::vector<std::string> sources;
    std::vector<std::string> targets;
    // For right item j (from 0), the index of its target (from 0).
    std::vector<int> target_of_right;
    // Every correct combination, as a pattern.
    std::string correct_pattern;
};

Interaction interaction_of(const content::TestContent& test);

// One answer line as a source and a target, both counted from 1.
struct ResponseLine {
    int source = 0;
    int target = 0;
    friend bool operator==(const ResponseLine&, const ResponseLine&) = default;
};

// The attempt's lines as sources and targets: by the items' ids where a line
// has them (left item k is source k, right item j the target of its text),
// since a test may repeat a phrase and the ids tell which one the learner
// took. A line known only by its texts takes the first source of its left
// text not yet taken, as each phrase is in one line at most; a line whose
// ids or texts are not in the test is left out.
std::vector<ResponseLine> response_of(const Interaction& interaction,
                                      const std::vector<AnswerLine>& lines);

std::string response_pattern(const std::vector<ResponseLine>& lines);

// The lines of a pattern; nothing when it is not one ("L0", "L1[.]", "X").
// The empty pattern is no lines.
std::optional<std::vector<ResponseLine>> parse_response_pattern(std::string_view pattern);

// The grade of a response against the test. A source answered twice (only a
// hand-edited record has it) counts once.
content::Grade grade_response(const content::TestContent& test, const Interaction& interaction,
                              const std::vector<ResponseLine>& lines);

} // namespace kiv::results
