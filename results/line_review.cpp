#include "results/line_review.h"

#include "content/grade.h"
#include "content/numbers.h"

#include <unordered_set>

namespace kiv::results {

std::vector<ReviewedLine> review_lines(const CollectedAttempt& a, const content::TestContent& test,
                                       const Interaction& in) {
    std::vector<ReviewedLine> lines;
    std::unordered_set<int> answered;
    for (const ResponseLine& r : a.record.response) {
        ReviewedLine line;
        line.left_item = r.source;
        line.left = test.Danni[0].text(r.source - 1);
        if (r.target >= 1 && r.target <= static_cast<int>(in.targets.size()))
            line.chosen = in.targets[static_cast<std::size_t>(r.target - 1)];
        line.correct = content::partner_text(test, r.source);
        line.right =
            content::is_right_text(test, r.source, line.chosen) && answered.insert(r.source).second;
        answered.insert(r.source);
        lines.push_back(std::move(line));
    }
    for (int k = 1; k <= test.correct_combinations(); ++k) {
        if (answered.contains(k))
            continue;
        ReviewedLine line;
        line.left_item = k;
        line.left = test.Danni[0].text(k - 1);
        line.correct = content::partner_text(test, k);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> explanation_of(const content::TestContent& test, int left_item) {
    const double flag = content::read_number(test.Otgowor[0].text(left_item));
    if (flag <= 0 || left_item < 1 || left_item >= static_cast<int>(test.Otgowor.size()))
        return {};
    return test.Otgowor[static_cast<std::size_t>(left_item)].entries();
}

} // namespace kiv::results
