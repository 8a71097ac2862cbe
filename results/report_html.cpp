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

std::string cell(std::string_view text, const char* cls = nullptr) {
    std::string out = cls ? std::string("<td class=\"") + cls + "\">" : std::string("<td>");
    return out + html_escape(text) + "</td>";
}

std::string percent_text(std::size_t part, std::size_t whole) {
    if (whole == 0)
        return "—";
    return std::to_string((part * 100 + whole / 2) / whole) + "%";
}

struct PairShare {
    int item = 0;
    std::size_t right = 0;
    std::map<std::string, std::size_t> wrong; // chosen text, how often
};

} // namespace

std::string report_html(const Collection& c, const content::TestContent& test,
                        std::string_view test_name) {
    const Interaction in = interaction_of(test);
    std::vector<std::vector<ReviewedLine>> reviews;
    reviews.reserve(c.attempts.size());
    for (const CollectedAttempt& a : c.attempts)
        reviews.push_back(review_lines(a, test, in));

    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"bg\">\n<head>\n<meta charset=\"utf-8\">\n"
         // Nothing may be fetched or run, whatever a record holds.
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "style-src 'unsafe-inline'\">\n<title>Резултати: " +
         html_escape(test_name) + "</title>\n<style>" + std::string(style) +
         "</style>\n</head>\n<body>\n";
    h += "<h1>Резултати: " + html_escape(test_name) + "</h1>\n<p>" + html_escape(summary_line(c)) +
         "</p>\n";

    h += "<h2>Класът</h2>\n<table>\n<thead><tr><th>Ученик</th><th>Клас</th><th>Край "
         "(UTC)</th><th>Верни</th><th>%</th><th>Издържал</th><th>Завършен</th><th>Бележка</th>"
         "</tr></thead>\n<tbody>\n";
    for (const CollectedAttempt& a : c.attempts) {
        std::string note;
        for (const std::string& d : a.disagreements)
            note += (note.empty() ? "" : "; ") + d;
        std::string ended = a.record.ended ? rfc3339_utc(*a.record.ended).substr(0, 16) : "";
        if (!ended.empty())
            ended[10] = ' ';
        h +=
            "<tr>" + cell(a.record.learner) + cell(a.record.group) + cell(ended, "n") +
            cell(std::to_string(a.grade.right_lines) + " от " + std::to_string(a.grade.denominator),
                 "n") +
            cell(std::to_string(a.grade.percent) + "%", "n") +
            cell(a.passed ? (*a.passed ? "да" : "не") : "") +
            cell(a.record.completion ? "да" : "не") + cell(note, "note") + "</tr>\n";
    }
    h += "</tbody>\n</table>\n";

    std::vector<PairShare> shares(static_cast<std::size_t>(test.correct_combinations()));
    for (std::size_t k = 0; k < shares.size(); ++k)
        shares[k].item = static_cast<int>(k) + 1;
    for (const auto& lines : reviews)
        for (const ReviewedLine& line : lines) {
            if (line.left_item < 1 || line.left_item > static_cast<int>(shares.size()))
                continue;
            PairShare& share = shares[static_cast<std::size_t>(line.left_item - 1)];
            if (line.right)
                ++share.right;
            else if (!line.chosen.empty())
                ++share.wrong[line.chosen];
        }
    std::stable_sort(shares.begin(), shares.end(),
                     [](const PairShare& x, const PairShare& y) { return x.right < y.right; });
    h += "<h2>Двойките, най-трудните първи</h2>\n<table>\n<thead><tr><th>Лява фраза</th><th>Верен "
         "отговор</th><th>Верни</th><th>Най-често избран грешен отговор</th></tr></thead>\n"
         "<tbody>\n";
    for (const PairShare& share : shares) {
        std::string wrong;
        std::size_t most = 0;
        for (const auto& [text, count] : share.wrong)
            if (count > most) {
                most = count;
                wrong = text + " (" + std::to_string(count) + ")";
            }
        h += "<tr>" + cell(test.Danni[0].text(share.item - 1)) +
             cell(content::partner_text(test, share.item)) +
             cell(percent_text(share.right, c.attempts.size()), "n") + cell(wrong) + "</tr>\n";
    }
    h += "</tbody>\n</table>\n";

    if (!c.skipped.empty()) {
        h += "<h2>Пропуснати файлове</h2>\n<table>\n<thead><tr><th>Файл</th><th>Защо</th></tr>"
             "</thead>\n<tbody>\n";
        for (const SkippedFile& s : c.skipped)
            h += "<tr>" + cell(s.file) + cell(s.reason, "note") + "</tr>\n";
        h += "</tbody>\n</table>\n";
    }

    for (std::size_t i = 0; i < c.attempts.size(); ++i) {
        const CollectedAttempt& a = c.attempts[i];
        h += "<section class=\"learner\">\n<h2>" + html_escape(a.record.learner) +
             (a.record.group.empty() ? "" : ", " + html_escape(a.record.group)) + "</h2>\n<p>" +
             "Верни: " + std::to_string(a.grade.right_lines) + " от " +
             std::to_string(a.grade.denominator) + " (" + std::to_string(a.grade.percent) + "%)" +
             (a.record.completion ? "" : ", незавършен опит") +
             (a.passed ? (*a.passed ? ", издържал" : ", неиздържал") : "") + ".</p>\n";
        h += "<table>\n<thead><tr><th>Лява фраза</th><th>Избран отговор</th><th></th><th>Верен "
             "отговор и обяснение</th></tr></thead>\n<tbody>\n";
        for (const ReviewedLine& line : reviews[i]) {
            std::string explanation = html_escape(line.correct);
            for (const std::string& e : explanation_of(test, line.left_item))
                explanation += "<br><span class=\"explanation\">" + html_escape(e) + "</span>";
            h += "<tr>" + cell(line.left) +
                 cell(line.chosen.empty() ? "(без отговор)" : line.chosen,
                      line.chosen.empty() ? "note" : nullptr) +
                 cell(line.right ? "ДА" : "НЕ", line.right ? "da" : "ne") + "<td>" + explanation +
                 "</td></tr>\n";
        }
        h += "</tbody>\n</table>\n</section>\n";
    }
    h += "</body>\n</html>\n";
    return h;
}

} // namespace kiv::results
