/*
 * Reckons from the content alone what the learner must see in the main window and the pictures
 * window, so a test can take each step both here and on a run::Kiv and compare the two. select,
 * press, click_picture and close_pictures change the reckoned lists, selections, enabled buttons,
 * caption, explanation text, indicator, picture area and pictures window state. differs then reads
 * the real controls in a fixed order and reports the first that disagrees. Each step also counts
 * the RuleCase it reached in a RuleReach, which tests can add up and list through summary or
 * missing, and records itself in a log of the last 40 actions for failure messages.
 */
#include "support/learner_reckoning.h"

#include "platform/collation.h"
#include "run/pictures_window.h"

#include <algorithm>
#include <sstream>

namespace kiv::testing {
namespace {

// The indicator's background, green beside ДА and red beside НЕ; it is green from the start.
constexpr base::Colour correct_green = base::rgb(0, 255, 0);
constexpr base::Colour wrong_red = base::rgb(255, 0, 0);
// Picture slots and explanation lines exist for items 1 to 30.
constexpr int last_item_with_store = 30;
// The enlarged view's frame around its slot, in twips.
constexpr int pictures_frame_width = 100;
// differs expects the pictures window's outer size to be the slot's size plus this frame, so a
// 3000 by 2000 slot gives 3100 by 2250.
constexpr int pictures_frame_height = 250;
// How many of the last actions a failure shows.
constexpr std::size_t log_length = 40;

// Indexed by the value of RuleCase, so the names must follow the enum's order; the static_assert
// below keeps the two counts equal.
const char* const case_names[] = {
    "rule at a = 3b",
    "rule at a = 3b - 1",
    "rule with no right phrase left",
    "Оцени enabled by a stale rule",
    "Оцени disabled by a stale rule",
    "evaluated although the rule now fails",
    "Оцени refused without lines",
    "grade 0",
    "grade 100",
    "half rounded down to even",
    "half rounded up to even",
    "grade rounded otherwise",
    "review ДА",
    "review НЕ",
    "fewer left phrases remain",
    "fewer right phrases remain",
    "none remain",
    "withdrawal selects the next line",
    "withdrawal selects the last line",
    "withdrawal empties the answers",
    "explanation before evaluation",
    "explanation after evaluation",
    "explanation refused",
    "explanation lines",
    "explanation flag not above 0",
    "explanation without partner",
    "picture shown",
    "picture with a negative flag",
    "picture enlarged",
    "enlargement refused",
    "pictures window closed",
};
static_assert(std::size(case_names) == static_cast<std::size_t>(RuleCase::Count));

// The leading number of a text, as a learner reads a flag: blanks, a sign,
// digits with an optional point; anything else ends it, nothing reads as 0.
double leading_number(const std::string& text) {
    // A sign alone or a point alone reads as 0. "  -2.5x" reads as -2.5, ".5" as 0.5, and "1.2.3"
    // as 1.2, because a second point ends the number.
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos)
        return 0;
    double sign = 1;
    if (text[i] == '+' || text[i] == '-')
        sign = text[i++] == '-' ? -1 : 1;
    double value = 0;
    double scale = 0;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            // Scale is 0 before the point; after it, each digit is worth a tenth of the one
            // before, so "12.34" gives 12, then 3 × 0.1, then 4 × 0.01.
            if (scale == 0) {
                value = value * 10 + (text[i] - '0');
            } else {
                scale /= 10;
                value += (text[i] - '0') * scale;
            }
        } else if (text[i] == '.' && scale == 0) {
            scale = 1;
        } else {
            break;
        }
    }
    return sign * value;
}

// The item number is itself the index into the flag list.
double flag(const content::TextList& flags, int item) {
    return leading_number(flags.text(item));
}

bool has_store(int item) {
    return item >= 1 && item <= last_item_with_store;
}

std::string yes_no(bool v) {
    return v ? "yes" : "no";
}

template <typename T> std::string shows(const char* what, const T& window, const T& reckoned) {
    std::ostringstream s;
    s << what << ": the window shows \"" << window << "\", the learner must see \"" << reckoned
      << "\"";
    return s.str();
}

// At most 30 ids are written, so a list of 45 ids prints the first 30 followed by " ... (45)".
std::string ids(const std::vector<int>& list) {
    std::ostringstream s;
    const std::size_t shown = std::min<std::size_t>(list.size(), 30);
    for (std::size_t i = 0; i < shown; ++i)
        s << (i == 0 ? "" : " ") << list[i];
    if (shown < list.size())
        s << " ... (" << list.size() << ")";
    return s.str();
}

} // namespace

// Adds case by case, so the reach of several runs can be summed before asking what is missing.
RuleReach& RuleReach::operator+=(const RuleReach& other) {
    for (std::size_t i = 0; i < m_counts.size(); ++i)
        m_counts[i] += other.m_counts[i];
    return *this;
}

std::string RuleReach::summary() const {
    std::string s;
    for (std::size_t i = 0; i < m_counts.size(); ++i)
        s += (i == 0 ? "" : ", ") + std::string(case_names[i]) + " " + std::to_string(m_counts[i]);
    return s;
}

// Empty when every case was reached at least once.
std::string RuleReach::missing() const {
    std::string s;
    for (std::size_t i = 0; i < m_counts.size(); ++i)
        if (m_counts[i] == 0)
            s += (s.empty() ? "" : ", ") + std::string(case_names[i]);
    return s;
}

LearnerReckoning::LearnerReckoning(const content::TestContent& content)
    : m_content(content), m_text(content.Ukazanie), m_indicator_colour(correct_green) {
    // Each side offers ids 1 to n, ordered by the collated text of their phrases.
    for (int side = 0; side < 2; ++side) {
        auto& offered = m_offered[static_cast<std::size_t>(side)];
        const int n = content.Danni[static_cast<std::size_t>(side)].count();
        for (int id = 1; id <= n; ++id)
            offered.push_back(id);
        // The lists are alphabetical; phrases that sort equal keep the
        // content's order.
        std::stable_sort(offered.begin(), offered.end(), [&](int a, int b) {
            return platform::collate(phrase(side, a), phrase(side, b)) < 0;
        });
    }
    // A file may name fewer correct combinations than the shorter list has
    // phrases; the left items past them have no partner.
    m_combinations = content.correct_combinations();
    // The load step selects the first phrase of each list.
    select(0, 0);
    // When a list is empty, row 0 is out of range and select changes nothing.
    select(1, 0);
    // With no lines yet, Оцени starts enabled only when the right list is empty, because 0 ≥ 3b
    // needs b = 0.
    m_enabled[2] = rule_holds();
    // The start-up selections are dropped from the log and the numbering restarts, so the start-up
    // line becomes action #1.
    m_log.clear();
    m_actions = 0;
    remember("start-up: " + std::to_string(rows(0)) + " left, " + std::to_string(rows(1)) +
             " right phrases");
}

const std::string& LearnerReckoning::phrase(int side, int id) const {
    return m_content.Danni[static_cast<std::size_t>(side)].text(id - 1);
}

// The right answer for left id k is the right phrase with the same id, and only for k up to the
// number of correct combinations; past that the partner is empty.
std::string LearnerReckoning::partner_text(int left) const {
    return left >= 1 && left <= m_combinations ? phrase(1, left) : std::string();
}

// The texts are compared, so a right phrase of another id with the same text counts as right; a
// left item with no partner is never right.
bool LearnerReckoning::right_line(const Line& line) const {
    const std::string partner = partner_text(line.left);
    return !partner.empty() && line.right >= 1 && line.right <= m_content.Danni[1].count() &&
           phrase(1, line.right) == partner;
}

int LearnerReckoning::rows(int list) const {
    return list == 2 ? static_cast<int>(m_lines.size())
                     : static_cast<int>(m_offered[static_cast<std::size_t>(list)].size());
}

// The Оцени rule asks for at least three answer lines for each right phrase still offered, so 4
// right phrases left need 12 lines.
bool LearnerReckoning::rule_holds() const {
    return rows(2) >= 3 * rows(1);
}

// Finds the row of the right list holding the id of the chosen left phrase; the result is -1 when
// no left phrase is chosen or that id is no longer offered.
int LearnerReckoning::partner_row() const {
    if (m_selected[0] < 0)
        return -1;
    const int id = m_offered[0][static_cast<std::size_t>(m_selected[0])];
    const auto& right = m_offered[1];
    const auto at = std::find(right.begin(), right.end(), id);
    return at == right.end() ? -1 : static_cast<int>(at - right.begin());
}

void LearnerReckoning::remember(const std::string& what) {
    // Actions are numbered from 1 across the whole run, but only the last 40 are kept.
    m_log.push_back("#" + std::to_string(++m_actions) + " " + what);
    if (m_log.size() > log_length)
        m_log.pop_front();
}

void LearnerReckoning::note(const std::string& what) {
    remember(what);
}

std::string LearnerReckoning::log() const {
    std::string s;
    for (const auto& line : m_log)
        s += line + "\n";
    return s;
}

std::string LearnerReckoning::state() const {
    std::ostringstream s;
    s << "reckoned: left offered [" << ids(m_offered[0]) << "], right offered ["
      << ids(m_offered[1]) << "], lines [";
    // Lines past the thirtieth are left out.
    for (std::size_t i = 0; i < m_lines.size() && i < 30; ++i)
        s << (i == 0 ? "" : " ") << m_lines[i].left << "-" << m_lines[i].right;
    s << "], selected " << m_selected[0] << "/" << m_selected[1] << "/" << m_selected[2]
      << ", evaluated " << yes_no(m_evaluated) << ", current item " << m_current_item;
    return s.str();
}

void LearnerReckoning::select(int list, int row) {
    // The entry is logged before the checks, so refused selections show in the log as well.
    remember("select row " + std::to_string(row) + " of list " + std::to_string(list));
    auto& selected = m_selected[static_cast<std::size_t>(list)];
    // Choosing the row already chosen runs nothing.
    if (row < -1 || row >= rows(list) || row == selected)
        return;
    selected = row;
    // Row -1 only clears the selection.
    if (row < 0)
        return;
    // Choosing a left phrase makes its id the current item and shows its picture; choosing a right
    // phrase does nothing beyond the selection.
    if (list == 0) {
        m_current_item = m_offered[0][static_cast<std::size_t>(row)];
        show_picture(m_current_item);
    } else if (list == 2) {
        line_selected();
    }
}

void LearnerReckoning::line_selected() {
    const Line& line = m_lines[static_cast<std::size_t>(m_selected[2])];
    // The indicator is set on every line selection, also before evaluation, but its reach is
    // counted only after evaluation.
    m_text.clear();
    m_current_item = line.left;
    show_picture(line.left);
    const bool correct = right_line(line);
    m_indicator = correct ? "ДА" : "НЕ";
    m_indicator_colour = correct ? correct_green : wrong_red;
    if (m_evaluated)
        m_reach.add(correct ? RuleCase::ReviewDa : RuleCase::ReviewNe);
}

void LearnerReckoning::show_picture(int item) {
    // Any nonzero flag shows the picture, a negative one too, but only for items 1 to 30.
    const double f = flag(m_content.Spis_graf, item);
    if (f != 0 && has_store(item))
        m_area = m_content.Graphika[static_cast<std::size_t>(item)].picture;
    else
        m_area = nullptr;
    if (m_area) {
        m_reach.add(RuleCase::PictureShown);
        if (f < 0)
            m_reach.add(RuleCase::PictureNegativeFlag);
    }
    // Every change of the picture area hides the pictures window, even after the window was
    // closed.
    m_pictures = PicturesWindow::Hidden;
}

void LearnerReckoning::press(int button) {
    static const char* const captions[] = {"Избрах", "Върни", "Оцени", "Обясни"};
    remember(std::string("press ") + captions[button] +
             (m_enabled[static_cast<std::size_t>(button)] ? "" : " (disabled)"));
    // A disabled button changes nothing beyond its log entry.
    if (!m_enabled[static_cast<std::size_t>(button)])
        return;

    // Every press first applies the "Оцени" rule to the counts as they are.
    const int a = rows(2);
    const int b = rows(1);
    if (a == 3 * b && b > 0)
        m_reach.add(RuleCase::RuleAtBoundary);
    if (a == 3 * b - 1)
        m_reach.add(RuleCase::RuleJustBelow);
    if (b == 0)
        m_reach.add(RuleCase::RuleNoRightLeft);
    // The action that follows can change the counts, so this state can go stale; the check after
    // the switch counts those cases.
    m_enabled[2] = rule_holds();

    switch (button) {
    case 0:
        record();
        break;
    case 1:
        withdraw();
        break;
    case 2:
        // It was pressed because it was enabled; the rule just applied does
        // not take the press back.
        if (m_lines.empty()) {
            // With no lines the press does nothing more.
            m_reach.add(RuleCase::EvaluationRefusedWithoutLines);
            break;
        }
        if (!m_enabled[2])
            m_reach.add(RuleCase::EvaluatedAlthoughRuleNowFails);
        evaluate();
        // Evaluation enables Обясни and disables Оцени.
        m_enabled[3] = true;
        m_enabled[2] = false;
        break;
    default:
        // Evaluation disables Избрах, so its state tells which of Обясни's two behaviours applies.
        if (m_enabled[0]) {
            if (m_selected[0] < 0 || m_selected[1] < 0) {
                m_reach.add(RuleCase::ExplainRefused);
                break;
            }
            // The item is found by the phrase's text: the first equal entry.
            const std::string& shown =
                phrase(0, m_offered[0][static_cast<std::size_t>(m_selected[0])]);
            // When left phrases repeat, the first equal entry is explained, which may not be the
            // chosen id.
            const int item = m_content.Danni[0].find_first(shown) + 1;
            m_text.clear();
            // Before evaluation, Обясни also records the chosen pair, adding a line, and then
            // disables itself.
            record();
            explain(item);
            m_enabled[3] = false;
            m_reach.add(RuleCase::ExplainBeforeEvaluation);
        } else {
            // After evaluation, Обясни explains the selected line's left item, and does nothing
            // when no line is selected.
            if (m_selected[2] < 0)
                break;
            explain(m_lines[static_cast<std::size_t>(m_selected[2])].left);
            m_enabled[2] = false;
            m_reach.add(RuleCase::ExplainAfterEvaluation);
        }
        break;
    }

    // Before evaluation, counts a press that leaves Оцени enabled while the rule fails on the new
    // counts, or disabled while it holds.
    if (!m_evaluated && m_enabled[2] != rule_holds())
        m_reach.add(m_enabled[2] ? RuleCase::StaleEnabled : RuleCase::StaleDisabled);
}

void LearnerReckoning::record() {
    const int i0 = m_selected[0];
    const int i1 = m_selected[1];
    // Both phrases must be chosen, or nothing is recorded.
    if (i0 < 0 || i1 < 0)
        return;
    m_lines.push_back(
        {m_offered[0][static_cast<std::size_t>(i0)], m_offered[1][static_cast<std::size_t>(i1)]});
    m_offered[0].erase(m_offered[0].begin() + i0);
    m_offered[1].erase(m_offered[1].begin() + i1);
    // Both selections are cleared, and the picture area stays as it was.
    m_selected[0] = -1;
    m_selected[1] = -1;
    show_remaining();
}

void LearnerReckoning::insert_sorted(int side, int id) {
    auto& offered = m_offered[static_cast<std::size_t>(side)];
    // After the phrases that sort equal to it.
    const auto at = std::upper_bound(offered.begin(), offered.end(), id, [&](int a, int b) {
        return platform::collate(phrase(side, a), phrase(side, b)) < 0;
    });
    const int row = static_cast<int>(at - offered.begin());
    offered.insert(at, id);
    // The chosen phrase stays chosen when a phrase comes in before it.
    auto& selected = m_selected[static_cast<std::size_t>(side)];
    // For example, with row 2 chosen and the id going in at row 1, the chosen phrase moves to row
    // 3; when nothing is chosen (-1) the selection stays.
    if (selected >= row)
        ++selected;
}

void LearnerReckoning::withdraw() {
    const int r = m_selected[2];
    if (r < 0)
        return;
    const Line line = m_lines[static_cast<std::size_t>(r)];
    insert_sorted(0, line.left);
    insert_sorted(1, line.right);
    m_lines.erase(m_lines.begin() + r);
    m_selected[2] = -1;
    // The line that moved into the withdrawn row is selected first; only when the last row was
    // withdrawn is the new last line selected, after the caption is updated. Of three lines,
    // withdrawing row 2 selects row 1.
    if (rows(2) > r) {
        m_selected[2] = r;
        line_selected();
        m_reach.add(RuleCase::WithdrawSelectsNext);
    }
    show_remaining();
    if (m_selected[2] < 0 && rows(2) >= 1) {
        m_selected[2] = rows(2) - 1;
        line_selected();
        m_reach.add(RuleCase::WithdrawSelectsLast);
    }
    if (rows(2) == 0)
        m_reach.add(RuleCase::WithdrawEmpties);
}

void LearnerReckoning::show_remaining() {
    const int a = rows(0);
    const int b = rows(1);
    // The caption shows the shorter list's length, so 5 left and 3 right phrases give "Остават:
    // 3".
    m_caption = "Остават: " + std::to_string(std::min(a, b));
    if (a < b)
        m_reach.add(RuleCase::RemainingLeftFewer);
    if (b < a)
        m_reach.add(RuleCase::RemainingRightFewer);
    if (std::min(a, b) == 0)
        m_reach.add(RuleCase::RemainingNone);
}

void LearnerReckoning::evaluate() {
    long correct = 0;
    for (const Line& line : m_lines)
        correct += right_line(line) ? 1 : 0;
    // correct * 100 / N in whole numbers, a half going to the even neighbour.
    long grade = 0;
    // The grade is divided by the number of correct combinations, not by the number of lines. 1
    // right of 8 gives 100 / 8 = 12 rest 4, an exact half with 12 even, so 12; 3 of 8 gives 37
    // rest 4, a half with 37 odd, so 38; 1 of 3 gives 33 rest 1, below a half, so 33. With no
    // combinations the grade is 0.
    if (m_combinations > 0) {
        const long scaled = correct * 100;
        const long whole = scaled / m_combinations;
        const long twice_rest = 2 * (scaled % m_combinations);
        const bool half = twice_rest == m_combinations;
        grade = whole + (twice_rest > m_combinations || (half && whole % 2 == 1) ? 1 : 0);
        if (half)
            m_reach.add(whole % 2 == 1 ? RuleCase::GradeHalfToEvenUp
                                       : RuleCase::GradeHalfToEvenDown);
        else if (twice_rest != 0)
            m_reach.add(RuleCase::GradeRoundedOther);
    }
    if (grade == 0)
        m_reach.add(RuleCase::GradeZero);
    if (grade == 100)
        m_reach.add(RuleCase::GradeFull);

    m_evaluated = true;
    // After evaluation, Избрах and Върни stay disabled.
    m_enabled[0] = false;
    m_enabled[1] = false;
    m_caption = "Верни: " + std::to_string(grade) + "%";
    // Line 0 is selected, and what selecting it shows is shown even when it
    // was selected already.
    m_selected[2] = 0;
    line_selected();
}

void LearnerReckoning::explain(int item) {
    const std::string partner = partner_text(item);
    // The text starts with a line break, and a left item with no partner gets empty quotes.
    m_text = "\r\n\"" + phrase(0, item) + "\" е във връзка с \"" + partner + "\"";
    if (partner.empty())
        m_reach.add(RuleCase::ExplanationWithoutPartner);
    // The explanation flag must be above 0 here, whereas the picture area shows a picture for any
    // nonzero flag.
    if (flag(m_content.Otgowor[0], item) > 0 && has_store(item)) {
        for (const auto& line : m_content.Otgowor[static_cast<std::size_t>(item)].entries())
            m_text += "\r\n" + line;
        m_reach.add(RuleCase::ExplanationLines);
    } else {
        m_reach.add(RuleCase::ExplanationFlagNotAbove);
    }
    // Showing the item's picture also hides the pictures window.
    show_picture(item);
}

void LearnerReckoning::click_picture() {
    remember("click the picture area");
    // A click creates the window hidden when it was absent, even when no picture can be enlarged.
    if (m_pictures == PicturesWindow::Absent)
        m_pictures = PicturesWindow::Hidden;
    const int k = m_current_item;
    // An item with a negative flag shows its picture in the area but cannot be enlarged.
    if (flag(m_content.Spis_graf, k) > 0 && has_store(k)) {
        m_pictures = PicturesWindow::Shown;
        m_enlarged_item = k;
        m_reach.add(RuleCase::Enlarged);
    } else {
        m_reach.add(RuleCase::EnlargeRefused);
    }
}

void LearnerReckoning::close_pictures() {
    remember("close the pictures window");
    // Only a shown window is closed, and closing removes it entirely rather than hiding it.
    if (m_pictures != PicturesWindow::Shown)
        return;
    m_pictures = PicturesWindow::Absent;
    m_reach.add(RuleCase::PicturesWindowClosed);
}

std::string LearnerReckoning::differs(const run::Kiv& kiv) const {
    // Every mismatch message ends with the reckoned state on its own line.
    const std::string where = "\n" + state();
    for (int list = 0; list < 3; ++list) {
        const auto& shown = kiv.Slowo[static_cast<std::size_t>(list)];
        const std::string name = "Slowo(" + std::to_string(list) + ")";
        // Row counts are compared first, so the row loop reads only rows that both sides have.
        if (shown.count() != rows(list))
            return shows((name + " rows").c_str(), shown.count(), rows(list)) + where;
        for (int row = 0; row < rows(list); ++row) {
            const std::string expected =
                list == 2
                    ? phrase(0, m_lines[static_cast<std::size_t>(row)].left) + " " +
                          phrase(1, m_lines[static_cast<std::size_t>(row)].right)
                    : phrase(
                          list,
                          m_offered[static_cast<std::size_t>(list)][static_cast<std::size_t>(row)]);
            if (shown.text(row) != expected)
                return shows((name + " row " + std::to_string(row)).c_str(), shown.text(row),
                             expected) +
                       where;
        }
        if (shown.selected() != selected(list))
            return shows((name + " selected row").c_str(), shown.selected(), selected(list)) +
                   where;
    }
    static const char* const buttons[] = {"Избрах enabled", "Върни enabled", "Оцени enabled",
                                          "Обясни enabled"};
    for (std::size_t i = 0; i < m_enabled.size(); ++i)
        if (kiv.Uprawl[i].enabled() != m_enabled[i])
            return shows(buttons[i], yes_no(kiv.Uprawl[i].enabled()), yes_no(m_enabled[i])) + where;
    if (kiv.Ndapis.caption() != m_caption)
        return shows("Ndapis", kiv.Ndapis.caption(), m_caption) + where;
    if (kiv.Prowerka[0].text() != m_text)
        return shows("Prowerka(0)", kiv.Prowerka[0].text(), m_text) + where;
    const auto& indicator = kiv.Prowerka[1];
    if (indicator.visible() != m_evaluated)
        return shows("indicator visible", yes_no(indicator.visible()), yes_no(m_evaluated)) + where;
    if (indicator.text() != m_indicator)
        return shows("indicator", indicator.text(), m_indicator) + where;
    // An unset background never equals the reckoned colour.
    if (indicator.background() != std::optional<base::Colour>(m_indicator_colour))
        return shows("indicator colour", indicator.background().value_or(0), m_indicator_colour) +
               where;
    // Pictures are compared as the same object, not by content.
    if (kiv.Grafika[0].picture() != m_area)
        return shows("picture area", kiv.Grafika[0].picture().get(), m_area.get()) + where;

    const run::Kiv_Graphika* pictures = kiv.pictures_window();
    const PicturesWindow window = pictures == nullptr ? PicturesWindow::Absent
                                  : pictures->shown() ? PicturesWindow::Shown
                                                      : PicturesWindow::Hidden;
    // Indexed by the PicturesWindow value, in the order absent, hidden, shown.
    static const char* const window_states[] = {"absent", "hidden", "shown"};
    if (window != m_pictures)
        return shows("pictures window", std::string(window_states[static_cast<int>(window)]),
                     std::string(window_states[static_cast<int>(m_pictures)])) +
               where;
    // The enlarged picture and its sizes are checked only while the window is shown.
    if (window == PicturesWindow::Shown) {
        const content::PictureSlot& slot =
            m_content.Graphika[static_cast<std::size_t>(m_enlarged_item)];
        const auto& display = pictures->Graphika[0];
        if (display.picture() != slot.picture)
            return shows("enlarged picture", display.picture().get(), slot.picture.get()) + where;
        if (display.geometry().width != slot.width || display.geometry().height != slot.height)
            return shows("enlarged picture's width", display.geometry().width, slot.width) +
                   shows(", height", display.geometry().height, slot.height) + where;
        if (pictures->outer_width() != slot.width + pictures_frame_width ||
            pictures->outer_height() != slot.height + pictures_frame_height)
            return shows("pictures window's outer width", pictures->outer_width().value_or(0),
                         slot.width + pictures_frame_width) +
                   where;
    }
    // An empty result means the window agrees in everything compared.
    return {};
}

} // namespace kiv::testing
