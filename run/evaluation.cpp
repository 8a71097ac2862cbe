// "Оцени": the grade and the review state.
#include "content/grade.h"
#include "content/numbers.h"
#include "run/kiv.h"

#include <vector>

namespace kiv::run {

using content::decimal;
using content::read_number;
using content::to_int;

void Kiv::Evaluate_Test() {
    // The same grading as the teacher's re-grading of a record.
    std::vector<content::LineIds> lines;
    lines.reserve(static_cast<std::size_t>(Slowo[2].count()));
    for (int i = 0; i < Slowo[2].count(); ++i)
        lines.push_back(
            {to_int(read_number(dum_N[2].text(i))), to_int(read_number(dum_N[3].text(i)))});
    Correct_Count = content::grade(m_content, lines).right_lines;
    // The denominator is the one the window wrote at start-up.
    const int grade = content::grade_percent(static_cast<int>(Correct_Count),
                                             to_int(read_number(Nastroiki.text(0))));

    Uprawl[0].set_enabled(false);
    Uprawl[1].set_enabled(false);
    m_graded = true;
    if (on_graded) {
        // The record is kept before the learner sees the grade.
        on_graded(attempt(), [this, grade] { show_grade(grade); });
        return;
    }
    show_grade(grade);
}

void Kiv::show_grade(long grade) {
    Ndapis.set_caption("Верни: " + decimal(grade) + "%");
    if (Slowo[2].count() >= 1)
        Slowo[2].set_selected(0);
    // Called even when the selection above already ran it, so that the review
    // state never depends on whether line 0 was selected before.
    Slowo_Click(2);
    Prowerka[1].set_visible(true);
}

} // namespace kiv::run
