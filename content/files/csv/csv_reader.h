#pragma once

#include "content/files/authored_test.h"
#include "content/files/import_text.h"
#include "content/files/read_result.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Tests saved by a spreadsheet as CSV: one row per pair, the columns left,
// right, explanation and picture, in that order or in the order a header row
// names them (left/right/explanation/picture or ляво/дясно/обяснение/картина,
// in any case). A row with only a right phrase offers that phrase without a
// partner; one with only a left phrase likewise. An explanation cell gives one
// explanation line per line of the cell. The title is the file's name without
// its folder and extension; the instruction is kDefaultInstruction. A row
// with every cell empty is skipped; a header row is one that names any of
// these columns, and then it must name left and right.
namespace kiv::content::files {

// One cell as RFC 4180 reads it, quotes removed, and where it starts; a cell
// in quotes keeps its text exactly, spaces included.
struct CsvCell {
    std::string text;
    SourcePosition where;
    bool quoted = false;
};
using CsvRecord = std::vector<CsvCell>;

// The separator a spreadsheet chose, told by the first record: the most
// frequent of tab, semicolon and comma outside quotes (a tie goes to them in
// that order); a comma when there is none.
char detect_csv_separator(std::string_view text);

// Whether a text reads as CSV: its first record has a tab, semicolon or
// comma outside quotes.
bool looks_like_csv(std::string_view text);

// Reads the records of a CSV text one by one (RFC 4180: quoted cells with
// doubled quotes, separators and line breaks inside them; records end at CR
// LF, LF or CR). Spaces between a separator and a cell's quotes are not part
// of the cell, as a hand-written "a, \"b\"" means. The text is UTF-8 without
// its byte order mark.
class CsvRecordReader {
public:
    CsvRecordReader(std::string_view text, char separator);

    // The next record; nothing at the end of the text or after an error that
    // leaves no record end to find (quotes open to the end of the text).
    std::optional<CsvRecord> next();
    // What is wrong with the record last given (too many cells, text after a
    // closing quote), which was still read to its end so that the next one
    // starts where it should.
    using Error = std::pair<SourcePosition, std::string>;
    const std::optional<Error>& record_error() const { return m_record_error; }
    // What stopped the reading, if it was not the end.
    const std::optional<Error>& error() const { return m_error; }
    SourcePosition position() { return m_positions.at(m_offset); }

private:
    // The cell from its opening quote on, "" within it read as one '"'; a
    // cell beyond the limit of columns is stepped over, not kept. False when
    // the quotes are open to the end of the text.
    bool read_quoted(CsvCell& cell, bool beyond);
    // The cell up to the next separator or line end.
    void read_plain(CsvCell& cell, bool beyond);

    std::string_view m_text;
    char m_separator;
    std::size_t m_offset = 0;
    PositionCounter m_positions;
    std::optional<Error> m_record_error;
    std::optional<Error> m_error;
};

ReadResult read_csv_test(const std::string& file_name, std::string_view bytes);

} // namespace kiv::content::files
