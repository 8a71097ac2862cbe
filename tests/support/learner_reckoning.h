#pragma once

// What a learner must see of the main window, reckoned by hand from the
// content and the learner's own actions: which phrases are still offered, the
// answer lines in the order they were recorded, the phase, and from these the
// remaining count, the buttons that can be pressed, the grade, ДА/НЕ, the
// explanation and the pictures. It never reads the window's hidden lists and
// never calls its procedures, so a window that goes wrong cannot take the
// reckoning with it.
#include "base/types.h"
#include "content/content.h"
#include "run/kiv.h"

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace kiv::testing {

// The boundaries of the window's rules that a random run must reach; one it
// never reaches it has not tested.
enum class RuleCase {
    // The "Оцени" rule at the start of a press.
    RuleAtBoundary,  // lines exactly three times the right phrases left
    RuleJustBelow,   // one line short of that
    RuleNoRightLeft, // every right phrase used
    // The rule's lag: what a press leaves against the counts it leaves.
    StaleEnabled,
    StaleDisabled,
    EvaluatedAlthoughRuleNowFails,
    EvaluationRefusedWithoutLines,
    // Grades.
    GradeZero,
    GradeFull,
    GradeHalfToEvenDown, // 12.5 gives 12
    GradeHalfToEvenUp,   // 37.5 gives 38
    GradeRoundedOther,   // 33.3 gives 33, 66.7 gives 67
    // Review.
    ReviewDa,
    ReviewNe,
    // Remaining count.
    RemainingLeftFewer,
    RemainingRightFewer,
    RemainingNone,
    // Where a withdrawal leaves the selection.
    WithdrawSelectsNext,
    WithdrawSelectsLast,
    WithdrawEmpties,
    // Explanations.
    ExplainBeforeEvaluation,
    ExplainAfterEvaluation,
    ExplainRefused,
    ExplanationLines,        // flag above 0
    ExplanationFlagNotAbove, // 0, negative, not a number, missing
    ExplanationWithoutPartner,
    // Pictures.
    PictureShown,
    PictureNegativeFlag, // shown, but a click does not enlarge it
    Enlarged,
    EnlargeRefused,
    PicturesWindowClosed,
    Count
};

class RuleReach {
public:
    void add(RuleCase c) { ++m_counts[static_cast<std::size_t>(c)]; }
    [[nodiscard]] long count(RuleCase c) const { return m_counts[static_cast<std::size_t>(c)]; }
    RuleReach& operator+=(const RuleReach& other);
    // "name count, name count, ..." in declaration order.
    [[nodiscard]] std::string summary() const;
    // The names of the cases never reached, comma separated; empty if none.
    [[nodiscard]] std::string missing() const;

private:
    std::array<long, static_cast<std::size_t>(RuleCase::Count)> m_counts{};
};

class LearnerReckoning {
public:
    // The window right after its load step.
    explicit LearnerReckoning(const content::TestContent& content);

    // The learner's actions. A row outside a list, or a press of a button the
    // learner sees disabled, does what the window does: nothing.
    void select(int list, int row);
    void press(int button);
    void click_picture();
    void close_pictures();
    // An action that does not concern the test (the colour dialog), kept for
    // the event log only.
    void note(const std::string& what);

    // The first difference between what the learner sees and the reckoning,
    // empty when there is none.
    [[nodiscard]] std::string differs(const run::Kiv& kiv) const;

    // What the learner knows.
    [[nodiscard]] int rows(int list) const;
    [[nodiscard]] int selected(int list) const {
        return m_selected[static_cast<std::size_t>(list)];
    }
    [[nodiscard]] bool enabled(int button) const {
        return m_enabled[static_cast<std::size_t>(button)];
    }
    [[nodiscard]] bool evaluated() const { return m_evaluated; }
    [[nodiscard]] bool pictures_shown() const { return m_pictures == PicturesWindow::Shown; }
    // The row of the right phrase that belongs to the selected left phrase,
    // -1 when it is not offered or no left phrase is selected.
    [[nodiscard]] int partner_row() const;

    [[nodiscard]] const RuleReach& reach() const { return m_reach; }
    // The content's shape and the last actions, oldest first, one a line.
    [[nodiscard]] std::string log() const;

private:
    enum class PicturesWindow { Absent, Hidden, Shown };
    struct Line {
        int left; // content ids, from 1
        int right;
    };

    [[nodiscard]] const std::string& phrase(int side, int id) const;
    // The text of the right phrase that belongs to a left item: its own
    // number's, for the items up to the content's correct combinations; empty
    // for the others. A line is right when its right phrase reads the same.
    [[nodiscard]] std::string partner_text(int left) const;
    [[nodiscard]] bool right_line(const Line& line) const;
    [[nodiscard]] bool rule_holds() const;
    [[nodiscard]] std::string state() const;
    void remember(const std::string& what);
    void insert_sorted(int side, int id);
    void show_remaining();
    void line_selected();
    void show_picture(int item);
    void record();
    void withdraw();
    void evaluate();
    void explain(int item);

    const content::TestContent& m_content;
    int m_combinations = 0;
    std::array<std::vector<int>, 2> m_offered; // ids in the order the lists show them
    std::vector<Line> m_lines;
    std::array<int, 3> m_selected{-1, -1, -1};
    std::array<bool, 4> m_enabled{true, true, false, true};
    bool m_evaluated = false;
    std::string m_caption = "Оставащи:";
    std::string m_text; // the instruction and explanation box
    std::string m_indicator;
    base::Colour m_indicator_colour;
    int m_current_item = 0;
    base::Picture m_area;
    PicturesWindow m_pictures = PicturesWindow::Absent;
    int m_enlarged_item = 0;
    RuleReach m_reach;
    long m_actions = 0;
    std::deque<std::string> m_log;
};

} // namespace kiv::testing
