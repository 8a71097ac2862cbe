/*
 * Reads a CSV test into an AuthoredTestBuilder. Bytes that are not UTF-8 but decode as
 * Windows-1251 Cyrillic are decoded first. Unreadable text is refused, and the byte order mark is
 * dropped. The separator is chosen from the first record, and CsvRecordReader then gives records
 * one by one, each cell with its position. A first record naming any known column becomes the
 * column map. Every other record goes through add_row, which yields a pair, a lone phrase, an
 * error or nothing. The reader's fatal error, the header guess and the code page warning are added
 * after the loop, and then the builder finishes.
 */
#include "content/files/csv/csv_reader.h"

#include "content/files/csv/csv_header_guess.h"
#include "content/files/import_select.h"
#include "content/files/limits.h"
#include "content/files/windows_1251_text.h"
#include "platform/windows_1251.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace kiv::content::files {

namespace {

// The separators of the first record, those inside quotes aside.
struct SeparatorCount {
    std::size_t tabs = 0;
    std::size_t semicolons = 0;
    std::size_t commas = 0;
};

// Skips leading lines holding only spaces or CR, then counts separators up to the first line break
// outside quotes. A doubled quote toggles twice and leaves the state as it was, and a line break
// inside quotes does not end the count.
SeparatorCount first_record_separators(std::string_view text) {
    // Blank lines before the first record, as an editor or an export may
    // leave them, are no record: the separators are those of the first line
    // with something on it.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A line with a tab on it is not blank: only spaces and CR are passed over.
        if (text.substr(0, end).find_first_not_of(" \r") != std::string_view::npos)
            break;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    SeparatorCount count;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '\r' || c == '\n') {
                break;
            }
            count.tabs += c == '\t';
            count.semicolons += c == ';';
            count.commas += c == ',';
        }
    }
    return count;
}

} // namespace

bool looks_like_csv(std::string_view text) {
    const SeparatorCount count = first_record_separators(text);
    // A single separator is enough, so "a,b" reads as CSV while "a b" does not.
    return count.tabs + count.semicolons + count.commas > 0;
}

char detect_csv_separator(std::string_view text) {
    const auto [tabs, semicolons, commas] = first_record_separators(text);
    // Ties go to tab, then semicolon. For example, 2 tabs and 2 semicolons give tab, while 1
    // semicolon and 3 commas give comma. With no separator at all, the result is comma.
    if (tabs > 0 && tabs >= semicolons && tabs >= commas) {
        return '\t';
    }
    if (semicolons > 0 && semicolons >= commas) {
        return ';';
    }
    return ',';
}

CsvRecordReader::CsvRecordReader(std::string_view text, char separator)
    : m_text(text), m_separator(separator), m_positions(text) {}

std::optional<CsvRecord> CsvRecordReader::next() {
    // Cleared on every call, so record_error() always speaks of the record just returned.
    m_record_error.reset();
    // Once m_error is set, every later call gives nothing. Text ending in a line break gives no
    // empty last record, but each blank line inside the text gives a record of one empty cell.
    if (m_error || m_offset >= m_text.size()) {
        return std::nullopt;
    }
    CsvRecord record;
    for (;;) {
        // Cells beyond the limit are read to find the record's end, not kept.
        const bool beyond = record.size() >= limits::csv_columns;
        // The first fault of a record is the one said: its sentence is made
        // once, not for each of a million cells.
        if (beyond && !m_record_error) {
            // The message is made at the first surplus cell only. The rest of the record is still
            // read with beyond set, so its cells are stepped over.
            m_record_error.emplace(m_positions.at(m_offset),
                                   "Редът има повече от " + std::to_string(limits::csv_columns) +
                                       " клетки, а тестът чете четири колони: ляво, дясно, "
                                       "обяснение и картина. Изтрийте излишните колони.");
        }
        CsvCell cell;
        // Spaces before an opening quote are skipped, except when space is the separator. When no
        // quote follows, m_offset stays put and the spaces belong to a plain cell.
        const auto quote_at = m_text.find_first_not_of(' ', m_offset);
        if (quote_at != std::string_view::npos && m_text[quote_at] == '"' && m_separator != ' ')
            m_offset = quote_at;
        // Set after the skip, so a quoted cell's position is that of its opening quote.
        cell.where = m_positions.at(m_offset);
        if (m_offset < m_text.size() && m_text[m_offset] == '"') {
            // Quotes open to the end: m_error is set and this partial record is dropped.
            if (!read_quoted(cell, beyond))
                return std::nullopt;
        } else {
            read_plain(cell, beyond);
        }
        // A cell at the end of the text after a separator is still pushed, so "a," gives two
        // cells, "a" and "".
        if (!beyond)
            record.push_back(std::move(cell));
        if (m_offset >= m_text.size()) {
            return record;
        }
        // The cell readers stop only at a separator, CR, LF or the end. CR LF counts as one break,
        // and a lone CR ends a record too.
        const char c = m_text[m_offset++];
        if (c == m_separator) {
            continue;
        }
        if (c == '\r' && m_offset < m_text.size() && m_text[m_offset] == '\n') {
            ++m_offset;
        }
        return record;
    }
}

// Text between quotes is appended in pieces: each "" adds one '"' and the scan goes on, while a
// single quote ends the cell.
bool CsvRecordReader::read_quoted(CsvCell& cell, bool beyond) {
    cell.quoted = true;
    ++m_offset;
    for (;;) {
        const auto quote = m_text.find('"', m_offset);
        if (quote == std::string_view::npos) {
            m_error.emplace(cell.where, "Кавичките, отворени тук, не се затварят до края на файла. "
                                        "Затворете клетката с кавички, а кавичките в текста "
                                        "удвоете (\"\").");
            return false;
        }
        if (!beyond)
            cell.text.append(m_text.substr(m_offset, quote - m_offset));
        m_offset = quote + 1;
        if (m_offset < m_text.size() && m_text[m_offset] == '"') {
            cell.text.push_back('"');
            ++m_offset;
            continue;
        }
        break;
    }
    // Spaces after the closing quote are not part of the cell, unless space is the separator.
    while (m_offset < m_text.size() && m_text[m_offset] == ' ' && m_separator != ' ')
        ++m_offset;
    // For "ab"c;d, the record error points at c. The offset jumps to the ';', so the cell keeps
    // "ab", c is lost, and d is read as the next cell.
    if (m_offset < m_text.size() && m_text[m_offset] != m_separator && m_text[m_offset] != '\r' &&
        m_text[m_offset] != '\n') {
        if (!m_record_error)
            m_record_error.emplace(m_positions.at(m_offset),
                                   "След затварящите кавички на клетката трябва разделител или "
                                   "нов ред. Ако кавичките са част от текста, удвоете ги (\"\").");
        // The rest of the cell, as a spreadsheet would take it, so that the
        // next cell and the next record are found.
        m_offset = std::min(m_text.find_first_of(std::string{m_separator, '\r', '\n'}, m_offset),
                            m_text.size());
    }
    return true;
}

void CsvRecordReader::read_plain(CsvCell& cell, bool beyond) {
    // Quotes inside a plain cell are kept as text: a"b reads as a"b.
    const auto end = m_text.find_first_of(std::string{m_separator, '\r', '\n'}, m_offset);
    const auto stop = end == std::string_view::npos ? m_text.size() : end;
    if (!beyond)
        cell.text.assign(m_text.substr(m_offset, stop - m_offset));
    m_offset = stop;
}

namespace {

// None: no column, a cell there is out of place. Ignored: a column the
// header names wrongly, said once there and not again on every row.
enum class Column { Left, Right, Explanation, Picture, None, Ignored };

// Without a header, cell i takes column i. A fifth cell or later falls to Column::None in add_row.
// The first four enum values double as indexes into the seen and cells arrays, so their order
// matters.
constexpr std::array<Column, 4> kDefaultColumns{Column::Left, Column::Right, Column::Explanation,
                                                Column::Picture};

Column column_named(std::string_view cell) {
    const std::string name = lower_case(trim(cell));
    if (name == "left" || name == "ляво") {
        return Column::Left;
    }
    if (name == "right" || name == "дясно") {
        return Column::Right;
    }
    if (name == "explanation" || name == "обяснение") {
        return Column::Explanation;
    }
    if (name == "picture" || name == "картина") {
        return Column::Picture;
    }
    return Column::None;
}

const char* const kColumnNames = "left, right, explanation, picture (или ляво, дясно, обяснение, "
                                 "картина)";

// The columns a header row names, or nothing when the first row is data.
// A row that names any known column is a header, and then it must name left
// and right, each column once, and nothing unknown.
std::optional<std::vector<Column>> header_columns(const CsvRecord& record,
                                                  AuthoredTestBuilder& builder) {
    // One known name is enough to make the row a header. "Left;Foo" is a header, with an error for
    // Foo.
    bool any_known = false;
    for (const auto& cell : record) {
        any_known = any_known || column_named(cell.text) != Column::None;
    }
    if (!any_known) {
        return std::nullopt;
    }
    std::vector<Column> columns;
    std::array<bool, 4> seen{};
    for (const auto& cell : record) {
        const Column column = column_named(cell.text);
        if (column == Column::None) {
            // An empty header cell stays Column::None, so any text under it in a data row is an
            // error.
            if (!trim(cell.text).empty()) {
                builder.error(cell.where, "Непозната колона „" + cell.text +
                                              "“ в заглавния ред. Колоните са " + kColumnNames +
                                              ".");
                columns.push_back(Column::Ignored);
                continue;
            }
        } else if (seen[static_cast<std::size_t>(column)]) {
            builder.error(cell.where, "Колоната „" + cell.text +
                                          "“ е назована втори път в заглавния ред. Оставете я "
                                          "веднъж.");
            columns.push_back(Column::Ignored);
            continue;
        } else {
            seen[static_cast<std::size_t>(column)] = true;
        }
        columns.push_back(column);
    }
    // record.front() exists here, since any_known needed at least one cell.
    if (!seen[0] || !seen[1]) {
        builder.error(record.front().where,
                      "Заглавният ред трябва да назове колоните left и right (ляво и дясно).");
    }
    return columns;
}

// An empty cell gives no lines at all. When there are several lines, an empty last one is dropped.
std::vector<std::string> explanation_lines(const std::string& cell) {
    if (cell.empty()) {
        return {};
    }
    auto lines = split_lines(cell);
    if (lines.size() > 1 && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

// A cell as the test reads it: outside quotes, spaces at either end are
// what a hand-written "France, Paris" leaves, not part of the phrase.
CsvCell as_read(const CsvCell& cell) {
    // Only spaces are trimmed, and the column moves by the leading count: "  Paris " becomes
    // "Paris", two columns further on. Quoted cells are returned unchanged.
    CsvCell read = cell;
    if (cell.quoted)
        return read;
    const auto first = cell.text.find_first_not_of(' ');
    if (first == std::string::npos) {
        read.text.clear();
        return read;
    }
    read.text.erase(read.text.find_last_not_of(' ') + 1);
    read.text.erase(0, first);
    read.where.column += static_cast<int>(first);
    return read;
}

// A phrase in quotes keeps its spaces, which the learner does not see.
void warn_of_quoted_spaces(const CsvCell* cell, AuthoredTestBuilder& builder) {
    if (cell == nullptr || !cell->quoted || cell->text.empty())
        return;
    const bool before = cell->text.front() == ' ';
    const bool after = cell->text.back() == ' ';
    if (!before && !after)
        return;
    const char* const where = before && after ? "започва и завършва"
                              : before        ? "започва"
                                              : "завършва";
    builder.warn(cell->where, "Фразата „" + cell->text + "“ е в кавички и " + where +
                                  " с интервал, който остава част от нея, а ученикът не го "
                                  "вижда. Ако не е нарочно, махнете интервала между "
                                  "кавичките.");
}

// Cells are trimmed by as_read and then sorted into the four slots by the column map. Ignored
// columns are passed over silently. Text in a cell with no column is reported, and the whole row
// is dropped.
void add_row(const CsvRecord& raw, const std::vector<Column>& columns, AuthoredTestBuilder& builder,
             CsvHeaderGuess& header_guess) {
    CsvRecord record;
    record.reserve(raw.size());
    for (const auto& cell : raw)
        record.push_back(as_read(cell));
    const CsvCell* cells[4] = {};
    bool any = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const Column column = i < columns.size() ? columns[i] : Column::None;
        if (column == Column::Ignored)
            continue;
        if (column == Column::None) {
            if (!record[i].text.empty()) {
                builder.error(record[i].where,
                              "Клетка извън колоните на теста (" + std::string(kColumnNames) +
                                  "). Изтрийте я или я преместете в своята колона.");
                return;
            }
            continue;
        }
        cells[static_cast<std::size_t>(column)] = &record[i];
        any = any || !record[i].text.empty();
    }
    // Every mapped cell is empty, so the row is skipped and the header guess never sees it.
    if (!any) {
        return; // an empty row
    }
    const auto text = [&](Column column) {
        const CsvCell* cell = cells[static_cast<std::size_t>(column)];
        return cell ? cell->text : std::string{};
    };
    // record has a cell here, since any was set by one.
    const SourcePosition where = record.front().where;
    const std::string left = text(Column::Left);
    const std::string right = text(Column::Right);
    warn_of_quoted_spaces(cells[static_cast<std::size_t>(Column::Left)], builder);
    warn_of_quoted_spaces(cells[static_cast<std::size_t>(Column::Right)], builder);
    // Both phrases empty with explanation and picture empty too cannot reach here, because any
    // would be false. Past the explanation check, exactly one of left and right has text, so the
    // cell pointer dereferenced below exists.
    if (left.empty() || right.empty()) {
        if (!text(Column::Explanation).empty() || !text(Column::Picture).empty()) {
            builder.error(where, "Обяснение и картина се дават само на двойка, а в този ред "
                                 "има само една фраза. Попълнете и другата фраза или "
                                 "изтрийте обяснението и картината.");
            return;
        }
        header_guess.see_other_row();
        if (left.empty()) {
            // A right phrase alone is taken without a warning; a left phrase alone gets the
            // warning below.
            builder.add_right_only({right, cells[static_cast<std::size_t>(Column::Right)]->where});
        } else {
            builder.warn(where, "Дясната клетка на реда е празна, затова „" + left +
                                    "“ влиза в теста като лява фраза без двойка. Ако сте "
                                    "пропуснали отговора, допишете го; ако не, оставете реда "
                                    "така.");
            builder.add_left_only({left, cells[static_cast<std::size_t>(Column::Left)]->where});
        }
        return;
    }
    header_guess.see_pair(left, right, where);
    AuthoredPair pair;
    pair.left = left;
    pair.right = right;
    pair.explanation = explanation_lines(text(Column::Explanation));
    pair.picture = text(Column::Picture);
    pair.where = where;
    pair.left_where = cells[static_cast<std::size_t>(Column::Left)]->where;
    pair.right_where = cells[static_cast<std::size_t>(Column::Right)]->where;
    // picture_where is set whenever a picture column exists, even when its cell is empty.
    if (const CsvCell* picture = cells[static_cast<std::size_t>(Column::Picture)])
        pair.picture_where = picture->where;
    builder.add_pair(std::move(pair));
}

// Excel before "CSV UTF-8" saves in the code page of its Windows: in a
// Bulgarian one, 1251. Bytes that are not UTF-8 but read as Cyrillic so are
// put in `decoded`, and the warning that comes back says where the file was
// first not UTF-8; nothing comes back for UTF-8 or for bytes that are neither.
std::optional<LoadError> read_as_windows_1251(const std::string& file_name, std::string_view bytes,
                                              std::string& decoded) {
    // Valid UTF-8 comes back untouched. The warning's position is the UTF-8 length of the bytes
    // before the first bad one, read as 1251, placed in the decoded text. For example, 10 ASCII
    // bytes before it give offset 10.
    const std::size_t bad = invalid_utf8_offset(bytes);
    if (bad == std::string_view::npos)
        return std::nullopt;
    std::optional<std::string> utf8 = cyrillic_from_windows_1251(bytes);
    if (!utf8)
        return std::nullopt;
    decoded = std::move(*utf8);
    const auto before = platform::utf8_from_windows_1251(bytes.substr(0, bad));
    // When that prefix cannot be converted, the warning points at the start.
    const std::size_t offset = before ? before->size() : 0;
    return LoadError{file_name, PositionCounter(decoded).at(offset),
                     "Файлът не е в UTF-8 и е прочетен като кирилица в кодировка Windows-1251, "
                     "в която по-старите Excel записват CSV. Проверете, че буквите в теста са "
                     "верни; ако не са, запишете таблицата отново като „CSV UTF-8“ или като "
                     "„Unicode текст“."};
}

} // namespace

ReadResult read_csv_test(const std::string& file_name, std::string_view bytes) {
    std::string decoded;
    std::optional<LoadError> assumed_1251;
    // The 1251 reading is tried only on a file that is not too large; otherwise the bytes go on
    // unchanged.
    if (!file_too_large(bytes)) {
        assumed_1251 = read_as_windows_1251(file_name, bytes, decoded);
        // bytes now views decoded, which lives until the function returns.
        if (assumed_1251)
            bytes = decoded;
    }
    if (auto refused =
            refuse_unreadable_text(file_name, bytes,
                                   "В Excel: „Запиши като“, „CSV UTF-8 (разделен със "
                                   "запетаи)“, а в по-стар Excel без него: „Текст в Unicode "
                                   "(*.txt)“, който Kiv също чете; в LibreOffice Calc: „Текст "
                                   "CSV“ със „Знаков набор: Unicode (UTF-8)“.")) {
        return std::move(*refused);
    }
    // The BOM is dropped after the code page check, and the separator is chosen from the text
    // without it.
    const std::string_view text = without_bom(bytes);
    AuthoredTestBuilder builder(file_name);
    builder.set_title(file_stem(file_name), {});
    builder.set_instruction(std::string(kDefaultInstruction), {});

    CsvRecordReader reader(text, detect_csv_separator(text));
    std::vector<Column> columns(kDefaultColumns.begin(), kDefaultColumns.end());
    bool first = true;
    bool has_header = false;
    // A header without left or right leaves every row's meaning unknown: the
    // rows are still read for what is wrong in their form.
    bool rows_known = true;
    CsvHeaderGuess header_guess;
    // The first record is offered as a header even when its form is wrong. A record with a form
    // error is reported and not added.
    while (auto record = reader.next()) {
        // A record wrong in its form is said and left out; the next one is
        // read as usual.
        const bool well_formed = !reader.record_error();
        if (!well_formed)
            builder.error(reader.record_error()->first, reader.record_error()->second);
        if (first) {
            first = false;
            if (auto header = header_columns(*record, builder)) {
                rows_known =
                    std::find(header->begin(), header->end(), Column::Left) != header->end() &&
                    std::find(header->begin(), header->end(), Column::Right) != header->end();
                // The header's own error has already been given; give_up_test is then called, and
                // the rows are still read for errors of form only.
                if (!rows_known)
                    builder.give_up_test();
                columns = std::move(*header);
                has_header = true;
                continue;
            }
        }
        if (well_formed && rows_known)
            add_row(*record, columns, builder, header_guess);
        // Reading stops early once the builder holds too many errors.
        if (builder.too_many_errors()) {
            break;
        }
    }
    // Unclosed quotes are reported after every error found in earlier records.
    if (const auto& error = reader.error()) {
        builder.error(error->first, error->second);
    }
    // The guess is asked only when no header row was found, since a header row is never given to
    // add_row.
    if (!has_header) {
        if (auto warning = header_guess.warning())
            builder.warn(header_guess.where(), std::move(*warning));
    }
    if (assumed_1251)
        builder.warn(assumed_1251->where, std::move(assumed_1251->message));
    // The builder finishes at the reader's final position, which is the end of the text unless
    // quotes were left open.
    return builder.finish(reader.position());
}

} // namespace kiv::content::files
