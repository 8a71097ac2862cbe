/*
 * Builds one self-contained HTML report of a class's attempts at a test. It writes, in order: the
 * head and summary, a table of learners, a table of pairs with the hardest first, the skipped
 * files, then one page per learner. report_html derives the Interaction once and passes it to the
 * pair table and learner pages. The class table, skipped files and learner pages call
 * TextOut::part_done after each row or page. PageCells builds each learner-page cell once per item
 * or target, so every page reuses that HTML. Text from records reaches the page only through cell,
 * append_html or html_escape.
 */
#include "content/grade.h"
#include "results/class_tables.h"
#include "results/line_review.h"

#include <algorithm>
#include <map>

namespace kiv::results {

namespace {

// One look for screen and paper: no scripts, no fonts or pictures fetched; a
// page break before every learner.
constexpr std::string_view style = R"(
body { font-family: "Liberation Serif", "Times New Roman", serif; font-size: 11pt; margin: 1.5em; color: #000; }
h1 { font-size: 16pt; margin: 0 0 .3em 0; }
h2 { font-size: 13pt; margin: 1em 0 .3em 0; }
table { border-collapse: collapse; width: 100%; margin: .3em 0 1em 0; }
th, td { border: 1px solid #888; padding: 2px 5px; text-align: left; vertical-align: top; }
th { background: #e8e8e8; }
td.n { text-align: right; white-space: nowrap; }
.da { color: #005a00; font-weight: bold; }
.ne { color: #a00000; font-weight: bold; }
.note { color: #444; }
.explanation { font-size: 9.5pt; color: #333; }
section.learner { break-before: page; page-break-before: always; }
section.learner table { font-size: 10pt; }
@page { size: A4; margin: 12mm; }
@media print { body { margin: 0; } thead { display: table-header-group; } tr { break-inside: avoid; } }
)";

// Escapes text into a td, with a class attribute when cls is given.
void cell(std::string& out, std::string_view text, const char* cls = nullptr) {
    if (cls) {
        out += "<td class=\"";
        out += cls;
        out += "\">";
    } else {
        out += "<td>";
    }
    append_html(out, text);
    out += "</td>";
}

// Rounded as the learner's grade is (halves to the even neighbour), so that
// a share reads the same here as a grade of the same lines would.
std::string percent_text(std::size_t part, std::size_t whole) {
    // With no attempts the share shows a dash rather than dividing by zero.
    if (whole == 0)
        return "—";
    return std::to_string(content::grade_percent(static_cast<int>(part), static_cast<int>(whole))) +
           "%";
}

// The cells every learner's page repeats, each made once for the class: a
// left phrase, an answer chosen, a right answer with its explanation.
class PageCells {
public:
    // m_left has one slot per left item plus slot 0, as in review_lines, so left_item indexes it
    // directly. m_chosen runs from target 0 (no answer) to the last target, and m_answer matches
    // m_left.
    PageCells(const content::TestContent& test, const Interaction& in)
        : m_test(test), m_left(static_cast<std::size_t>(test.Danni[0].count()) + 1),
          m_chosen(in.targets.size() + 1), m_answer(m_left.size()) {}

    // "<tr>" and the left phrase's cell.
    const std::string& left(const ReviewedLine& line) {
        return made(m_left, line.left_item, [&](std::string& out) {
            out += "<tr>";
            cell(out, line.left);
        });
    }
    const std::string& chosen(const ReviewedLine& line) {
        // Keyed by target, so every unanswered line shares the cell stored at target 0.
        return made(m_chosen, line.target, [&](std::string& out) {
            if (line.chosen.empty())
                cell(out, "(без отговор)", "note");
            else
                cell(out, line.chosen);
        });
    }
    // The right answer's cell with the explanation, and "</tr>".
    const std::string& answer(const ReviewedLine& line) {
        return made(m_answer, line.left_item, [&](std::string& out) {
            out += "<td>";
            append_html(out, line.correct);
            for (const std::string& e : explanation_of(m_test, line.left_item)) {
                out += "<br><span class=\"explanation\">";
                append_html(out, e);
                out += "</span>";
            }
            out += "</td></tr>\n";
        });
    }

private:
    // A cell is never empty, so an empty one is one not made yet; an index
    // the test does not have (none does, once a record is the test's) is
    // made each time.
    template <class Make>
    const std::string& made(std::vector<std::string>& cells, int index, const Make& make) {
        // An index out of range is built into m_spare, which the next such call overwrites. The
        // caller must append the result before asking for another cell, as write_learner_pages
        // does.
        if (index < 0 || static_cast<std::size_t>(index) >= cells.size()) {
            m_spare.clear();
            make(m_spare);
            return m_spare;
        }
        std::string& cell = cells[static_cast<std::size_t>(index)];
        // Every made cell holds at least "<td>", so an empty string can only mean not built yet.
        if (cell.empty())
            make(cell);
        return cell;
    }
    const content::TestContent& m_test;
    std::vector<std::string> m_left;
    std::vector<std::string> m_chosen;
    std::vector<std::string> m_answer;
    std::string m_spare;
};

// One left item's results across the class. wrong counts each wrong chosen text, keyed by a view
// into the test's target texts.
struct PairShare {
    int item = 0;
    std::size_t right = 0;
    std::map<std::string_view, std::size_t> wrong; // chosen text, how often
};

void write_head(std::string& h, const Collection& c, std::string_view test_name) {
    // The Content-Security-Policy allows no fetching and no scripts; only the inline style
    // applies.
    h += "<!DOCTYPE html>\n<html lang=\"bg\">\n<head>\n<meta charset=\"utf-8\">\n"
         // Nothing may be fetched or run, whatever a record holds.
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "style-src 'unsafe-inline'\">\n<title>Резултати: " +
         html_escape(test_name) + "</title>\n<style>" + std::string(style) +
         "</style>\n</head>\n<body>\n";
    h += "<h1>Резултати: " + html_escape(test_name) + "</h1>\n<p>" + html_escape(summary_line(c)) +
         "</p>\n";
}

// A row for every learner: grade, pass and the disagreements found.
void write_class_table(const Collection& c, TextOut& out) {
    std::string& h = out.text();
    h += "<h2>Класът</h2>\n<table>\n<thead><tr><th>Ученик</th><th>Клас</th><th>Край "
         "(UTC)</th><th>Верни</th><th>%</th><th>Издържал</th><th>Завършен</th><th>Бележка</th>"
         "</tr></thead>\n<tbody>\n";
    for (const CollectedAttempt& a : c.attempts) {
        std::string note;
        for (const std::string& d : a.disagreements)
            note += (note.empty() ? "" : "; ") + d;
        // The first 16 characters of the RFC 3339 text run to the minutes. The 'T' at index 10
        // then becomes a space, giving date and time apart.
        std::string ended = a.record.ended ? rfc3339_utc(*a.record.ended).substr(0, 16) : "";
        if (!ended.empty())
            ended[10] = ' ';
        h += "<tr>";
        cell(h, a.record.learner);
        cell(h, a.record.group);
        cell(h, ended, "n");
        cell(h, std::to_string(a.grade.right_lines) + " от " + std::to_string(a.grade.denominator),
             "n");
        cell(h, std::to_string(a.grade.percent) + "%", "n");
        // passed is optional; when it is unknown the cell stays empty.
        cell(h, a.passed ? (*a.passed ? "да" : "не") : "");
        cell(h, a.record.completion ? "да" : "не");
        cell(h, note, "note");
        h += "</tr>\n";
        out.part_done();
    }
    h += "</tbody>\n</table>\n";
}

// How the class did on every pair, the hardest first; pairs as hard keep
// the test's order.
std::vector<PairShare> pair_shares(const Collection& c, const content::TestContent& test,
                                   const Interaction& in) {
    // One share per correct combination, and share k is for left item k+1.
    std::vector<PairShare> shares(static_cast<std::size_t>(test.correct_combinations()));
    for (std::size_t k = 0; k < shares.size(); ++k)
        shares[k].item = static_cast<int>(k) + 1;
    std::vector<ReviewedLine> lines;
    for (const CollectedAttempt& a : c.attempts) {
        review_lines(a, test, in, lines);
        for (const ReviewedLine& line : lines) {
            // Lines for items beyond the combination count are skipped; review_lines passes them
            // on from the record.
            if (line.left_item < 1 || line.left_item > static_cast<int>(shares.size()))
                continue;
            PairShare& share = shares[static_cast<std::size_t>(line.left_item - 1)];
            // A line with no answer counts neither as right nor as wrong.
            if (line.right)
                ++share.right;
            else if (!line.chosen.empty())
                ++share.wrong[line.chosen];
        }
    }
    // stable_sort by right ascending puts the fewest right first and keeps test order among equal
    // counts.
    std::stable_sort(shares.begin(), shares.end(),
                     [](const PairShare& x, const PairShare& y) { return x.right < y.right; });
    return shares;
}

void write_pair_table(std::string& h, const std::vector<PairShare>& shares,
                      const content::TestContent& test, std::size_t attempts) {
    h += "<h2>Двойките, най-трудните първи</h2>\n<table>\n<thead><tr><th>Лява фраза</th><th>Верен "
         "отговор</th><th>Верни</th><th>Най-често избран грешен отговор</th></tr></thead>\n"
         "<tbody>\n";
    for (const PairShare& share : shares) {
        std::string wrong;
        std::size_t most = 0;
        // The map iterates in text order, and the strict > keeps the first of equal counts. A tie
        // therefore goes to the text that sorts first.
        for (const auto& [text, count] : share.wrong)
            if (count > most) {
                most = count;
                wrong = std::string(text) + " (" + std::to_string(count) + ")";
            }
        h += "<tr>";
        cell(h, test.Danni[0].text(share.item - 1));
        cell(h, content::partner_text(test, share.item));
        // The share is of all attempts, so a learner who left the pair unanswered lowers it too.
        cell(h, percent_text(share.right, attempts), "n");
        cell(h, wrong);
        h += "</tr>\n";
    }
    h += "</tbody>\n</table>\n";
}

void write_skipped_files(const Collection& c, TextOut& out) {
    if (c.skipped.empty())
        return;
    std::string& h = out.text();
    h += "<h2>Пропуснати файлове</h2>\n<table>\n<thead><tr><th>Файл</th><th>Защо</th></tr>"
         "</thead>\n<tbody>\n";
    for (const SkippedFile& s : c.skipped) {
        h += "<tr>";
        cell(h, s.file);
        cell(h, s.reason, "note");
        h += "</tr>\n";
        out.part_done();
    }
    h += "</tbody>\n</table>\n";
}

// A page for every learner, line by line as the learner answered.
void write_learner_pages(const Collection& c, const content::TestContent& test,
                         const Interaction& in, TextOut& out) {
    std::string& h = out.text();
    std::vector<ReviewedLine> lines;
    // Built once for the whole class, so each cell's HTML is made at most once across all pages.
    PageCells cells(test, in);
    for (const CollectedAttempt& a : c.attempts) {
        h += "<section class=\"learner\">\n<h2>" + html_escape(a.record.learner) +
             (a.record.group.empty() ? "" : ", " + html_escape(a.record.group)) + "</h2>\n<p>" +
             "Верни: " + std::to_string(a.grade.right_lines) + " от " +
             std::to_string(a.grade.denominator) + " (" + std::to_string(a.grade.percent) + "%)" +
             (a.record.completion ? "" : ", незавършен опит") +
             (a.passed ? (*a.passed ? ", издържал" : ", неиздържал") : "") + ".</p>\n";
        h += "<table>\n<thead><tr><th>Лява фраза</th><th>Избран отговор</th><th></th><th>Верен "
             "отговор и обяснение</th></tr></thead>\n<tbody>\n";
        // review_lines clears lines each time, so the one vector serves every learner.
        review_lines(a, test, in, lines);
        for (const ReviewedLine& line : lines) {
            h += cells.left(line);
            h += cells.chosen(line);
            // The verdict cell depends on the line, not the item, so it is not cached.
            h += line.right ? "<td class=\"da\">ДА</td>" : "<td class=\"ne\">НЕ</td>";
            h += cells.answer(line);
        }
        h += "</tbody>\n</table>\n</section>\n";
        out.part_done();
    }
}

} // namespace

std::string report_html(const Collection& c, const content::TestContent& test,
                        std::string_view test_name) {
    TextOut out;
    // About what a learner's page takes, so that the page is not copied as it grows.
    out.text().reserve(8192 +
                       c.attempts.size() *
                           (1024 + static_cast<std::size_t>(test.correct_combinations()) * 200));
    report_html(c, test, test_name, out);
    return std::move(out.text());
}

void report_html(const Collection& c, const content::TestContent& test, std::string_view test_name,
                 TextOut& out) {
    // Derived once and shared by pair_shares and the learner pages.
    const Interaction in = interaction_of(test);
    write_head(out.text(), c, test_name);
    write_class_table(c, out);
    write_pair_table(out.text(), pair_shares(c, test, in), test, c.attempts.size());
    write_skipped_files(c, out);
    write_learner_pages(c, test, in, out);
    out.text() += "</body>\n</html>\n";
}

} // namespace kiv::results
