/*
 * Builds the teacher's three class files from a Collection: attempts.csv, lines.csv and
 * report.html. Each builder appends to a TextOut's text and calls part_done after each attempt.
 * With a WritePart attached, the text leaves in parts of about part_bytes, each ending at a row's
 * end, and finish hands on the rest and says whether every part was written. Cells are escaped as
 * they are appended, by append_csv_cell or append_html. write_class_files runs one builder per
 * file through spread_work and gathers the Bulgarian messages of what failed.
 */
#include "results/class_tables.h"

#include "content/files/file_access.h"
#include "platform/write_whole.h"
#include "results/line_review.h"
#include "results/spread_work.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace kiv::results {

namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";

// "2026-12-13 08:05:09", UTC: what spreadsheets read as a time.
std::string table_time(const std::optional<Clock::time_point>& t) {
    if (!t)
        return {};
    // The first 19 characters of the RFC 3339 text are YYYY-MM-DDTHH:MM:SS; index 10 is the T, and
    // it becomes a space.
    std::string text = rfc3339_utc(*t).substr(0, 19);
    text[10] = ' ';
    return text;
}

std::string seconds_text(double seconds) {
    char buf[32];
    // Whole seconds, rounded: 59.7 gives 60.
    std::snprintf(buf, sizeof buf, "%.0f", seconds);
    return buf;
}

// Cells are joined by commas, each one escaped, and the row ends in CR LF as RFC 4180 has it.
void append_csv_row(std::string& out, std::initializer_list<std::string_view> cells) {
    bool first = true;
    for (std::string_view cell : cells) {
        if (!first)
            out += ',';
        first = false;
        append_csv_cell(out, cell);
    }
    out += "\r\n";
}

std::string yes_no(const std::optional<bool>& v) {
    // An empty cell where passed is unset: there was no pass mark, or the attempt was not
    // finished.
    return v ? (*v ? "да" : "не") : "";
}

} // namespace

void append_csv_cell(std::string& out, std::string_view text) {
    // Only the first character decides. When the cell is also quoted, the apostrophe goes inside
    // the quotes, so the cell still parses as one field.
    const bool formula =
        !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
    bool quoted = false;
    // Quoting is needed only for a comma, quote, CR or LF. A tab at the start gets the apostrophe
    // but no quotes.
    for (const char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quoted = true;
            break;
        }
    if (quoted)
        out += '"';
    if (formula)
        out += '\'';
    if (!quoted) {
        out += text;
        return;
    }
    // Each quote doubled: the text up to and with it, then the quote again.
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos;
         quote = text.find('"')) {
        out.append(text.substr(0, quote + 1));
        out += '"';
        text.remove_prefix(quote + 1);
    }
    out += text;
    out += '"';
}

std::string csv_cell(std::string_view text) {
    std::string cell;
    append_csv_cell(cell, text);
    return cell;
}

TextOut::TextOut(const platform::WritePart& hand_on, std::size_t part_bytes)
    : m_hand_on(&hand_on), m_part_bytes(part_bytes) {
    // part_done hands on only once the text has reached part_bytes, so a part can overrun by up to
    // a row. The extra quarter keeps that overrun from reallocating.
    m_text.reserve(part_bytes + part_bytes / 4);
}

void TextOut::hand_on() {
    // After a part that could not be written the rest is not tried, only
    // made and dropped, and finish() says so.
    m_written = m_written && (*m_hand_on)(m_text);
    m_text.clear();
}

bool TextOut::finish() {
    // A TextOut with nowhere to go hands nothing on; its text stays whole for the caller, and
    // finish returns true.
    if (m_hand_on)
        hand_on();
    return m_written;
}

void attempts_csv(const Collection& c, TextOut& to) {
    std::string& out = to.text();
    out += bom;
    append_csv_row(out,
                   {"Ученик", "Клас", "Начало (UTC)", "Край (UTC)", "Продължителност (с)", "Редове",
                    "Верни", "Процент", "Издържал", "Завършен", "Несъответствие", "Файл"});
    for (const CollectedAttempt& a : c.attempts) {
        const Record& r = a.record;
        std::optional<Clock::time_point> start;
        // The start is derived as end minus duration: an end of 08:05:09 with 69.0 s gives
        // 08:04:00. With no end time, both time cells are left empty.
        if (r.ended)
            start = *r.ended - std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(r.duration_seconds));
        std::string disagreements;
        for (const std::string& d : a.disagreements)
            disagreements += (disagreements.empty() ? "" : "; ") + d;
        append_csv_row(out, {r.learner, r.group, table_time(start), table_time(r.ended),
                             seconds_text(r.duration_seconds), std::to_string(r.response.size()),
                             std::to_string(a.grade.right_lines), std::to_string(a.grade.percent),
                             yes_no(a.passed), r.completion ? "да" : "не", disagreements, a.file});
        to.part_done();
    }
}

std::string attempts_csv(const Collection& c) {
    TextOut out;
    attempts_csv(c, out);
    // Nothing was handed on, so the whole text is moved out without calling finish.
    return std::move(out.text());
}

void lines_csv(const Collection& c, const content::TestContent& test, TextOut& to) {
    // Worked out once for all attempts, not once per attempt.
    const Interaction in = interaction_of(test);
    std::string& out = to.text();
    out += bom;
    append_csv_row(
        out, {"Ученик", "Клас", "Файл", "Лява фраза", "Избран отговор", "Верен отговор", "Вярно"});
    // Kept across attempts so that its storage is reused.
    std::vector<ReviewedLine> lines;
    // The cells that repeat, made once: who and which file for an attempt's
    // every line, each left phrase and its right answer for the whole class.
    std::vector<std::string> left_cells;
    std::vector<std::string> correct_cells;
    std::string who;
    for (const CollectedAttempt& a : c.attempts) {
        // The learner, class and file cells, each followed by a comma, are built once per attempt
        // and prefixed to each of its rows.
        who.clear();
        append_csv_cell(who, a.record.learner);
        who += ',';
        append_csv_cell(who, a.record.group);
        who += ',';
        append_csv_cell(who, a.file);
        who += ',';
        review_lines(a, test, in, lines);
        for (const ReviewedLine& line : lines) {
            const auto item = static_cast<std::size_t>(line.left_item);
            // The caches are indexed by the line's left_item and grow to item + 1 as higher items
            // appear.
            if (item >= left_cells.size()) {
                left_cells.resize(item + 1);
                correct_cells.resize(item + 1);
            }
            // A slot is filled at the first line of its item. It is never empty afterwards, since
            // it always holds a comma. The left slot ends with its comma and the correct slot
            // starts with one, so a row reads: who, left, chosen, correct.
            if (left_cells[item].empty()) {
                append_csv_cell(left_cells[item], line.left);
                left_cells[item] += ',';
                correct_cells[item] += ',';
                append_csv_cell(correct_cells[item], line.correct);
            }
            out += who;
            out += left_cells[item];
            append_csv_cell(out, line.chosen);
            out += correct_cells[item];
            out += line.right ? ",ДА\r\n" : ",НЕ\r\n";
        }
        to.part_done();
    }
}

std::string lines_csv(const Collection& c, const content::TestContent& test) {
    TextOut out;
    // Reserves in proportion to the attempts times the test's correct combinations, so the
    // whole-text form grows with few reallocations.
    out.text().reserve(c.attempts.size() * static_cast<std::size_t>(test.correct_combinations()) *
                       160);
    lines_csv(c, test, out);
    return std::move(out.text());
}

void append_html(std::string& out, std::string_view text) {
    // plain marks where the current run of unescaped text starts. Each run is appended in one
    // piece before an entity: a<b gives a, then &lt;, then b.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        case '\'':
            entity = "&#39;";
            break;
        default:
            // An ordinary character only lengthens the current run.
            continue;
        }
        out.append(text.substr(plain, i - plain));
        out += entity;
        plain = i + 1;
    }
    out.append(text.substr(plain));
}

std::string html_escape(std::string_view text) {
    std::string out;
    append_html(out, text);
    return out;
}

std::vector<std::string> write_class_files(const Collection& c, const content::TestContent& test,
                                           std::string_view test_name,
                                           const std::filesystem::path& folder) {
    struct ClassFile {
        const char* name;
        std::function<void(TextOut&)> make;
        std::string problem;
    };
    // The largest first, so that the others fill the time it takes.
    ClassFile files[] = {
        {"report.html", [&](TextOut& out) { report_html(c, test, test_name, out); }, {}},
        {"lines.csv", [&](TextOut& out) { lines_csv(c, test, out); }, {}},
        {"attempts.csv", [&](TextOut& out) { attempts_csv(c, out); }, {}},
    };
    // Each call touches only its own files[i], including its problem field, so the threads share
    // no writable state.
    spread_work(std::size(files), workers_for(std::size(files), 1),
                [&](std::size_t, std::size_t i) {
                    ClassFile& file = files[i];
                    // write_whole hands the lambda a WritePart. The TextOut passes its parts to
                    // it, and finish's result tells write_whole whether every part was written.
                    const platform::WriteResult r = platform::write_whole(
                        folder / file.name,
                        [&](const platform::WritePart& part) {
                            TextOut out(part);
                            file.make(out);
                            return out.finish();
                        },
                        platform::Replace::KeepMode);
                    if (!r.ok())
                        file.problem = std::string(file.name) + " не можа да се запише в „" +
                                       content::files::path_to_utf8(folder) + "“" +
                                       (r.detail.empty() ? std::string() : ": " + r.detail) +
                                       ". Проверете папката (--out) и правата за запис.";
                });
    // Told smallest first, as the files are named everywhere else.
    std::vector<std::string> problems;
    // Walking the array backwards gives attempts.csv, then lines.csv, then report.html.
    for (auto file = std::rbegin(files); file != std::rend(files); ++file)
        if (!file->problem.empty())
            problems.push_back(std::move(file->problem));
    return problems;
}

} // namespace kiv::results
