/*
 * Builds the teacher's view of one attempt. review_lines lists the recorded lines in the learner's
 * order, each with its left text, chosen text and partner text, then adds each combination no
 * recorded line answered. explanation_of gives an item's explanation entries.
 */
#include "results/line_review.h"

#include "content/grade.h"
#include "content/numbers.h"

namespace kiv::results {

void review_lines(const CollectedAttempt& a, const content::TestContent& test,
                  const Interaction& in, std::vector<ReviewedLine>& lines) {
    lines.clear();
    // Per left item: has a line, has a right line (a hand-edited record may
    // repeat an item; it counts once, as in grade_response).
    const auto items = static_cast<std::size_t>(test.Danni[0].count()) + 1;
    std::vector<bool> answered(items, false);
    std::vector<bool> counted(items, false);
    const auto known = [&](int item) { return item >= 1 && item < static_cast<int>(items); };
    for (const ResponseLine& r : a.record.response) {
        ReviewedLine line;
        line.left_item = r.source;
        line.left = test.Danni[0].text(r.source - 1);
        if (r.target >= 1 && r.target <= static_cast<int>(in.targets.size())) {
            line.target = r.target;
            line.chosen = in.targets[static_cast<std::size_t>(r.target - 1)];
        }
        line.correct = content::partner_text(test, r.source);
        if (known(r.source)) {
            const auto k = static_cast<std::size_t>(r.source);
            answered[k] = true;
            // Only the first right line of an item is marked right, so a repeated line for the
            // same item shows as not right.
            line.right = !counted[k] && content::is_right_text(test, r.source, line.chosen);
            counted[k] = counted[k] || line.right;
        }
        lines.push_back(line);
    }
    for (int k = 1; k <= test.correct_combinations(); ++k) {
        if (known(k) && answered[static_cast<std::size_t>(k)])
            continue;
        ReviewedLine line;
        line.left_item = k;
        line.left = test.Danni[0].text(k - 1);
        line.correct = content::partner_text(test, k);
        lines.push_back(line);
    }
}

const std::vector<std::string>& explanation_of(const content::TestContent& test, int left_item) {
    static const std::vector<std::string> none;
    // The shared empty vector comes back when the item is out of range or Otgowor[0]'s text for it
    // reads as a number not above zero.
    if (left_item < 1 || left_item >= static_cast<int>(test.Otgowor.size()) ||
        content::read_number(test.Otgowor[0].text(left_item)) <= 0)
        return none;
    return test.Otgowor[static_cast<std::size_t>(left_item)].entries();
}

} // namespace kiv::results
