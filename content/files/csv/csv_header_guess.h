#pragma once

#include "content/files/authored_test.h"

#include <optional>
#include <string>

namespace kiv::content::files {

// Whether the first row of a CSV without a header row of Kiv's words is a
// header in other words ("Държава;Столица"), which Kiv reads as a pair. The
// guess is cautious, since a teacher who meant the pair gets a warning for
// nothing: both cells are words that name a column, or the row has no digit
// in a column whose every later cell starts with a number.
class CsvHeaderGuess {
public:
    // The left and right phrase of each row read as a pair, in file order.
    void see_pair(const std::string& left, const std::string& right, SourcePosition where);
    // Any other row with a phrase: the first row is then not a pair.
    void see_other_row();

    // The warning for the first row, if it looks like a header.
    [[nodiscard]] std::optional<std::string> warning() const;
    [[nodiscard]] SourcePosition where() const { return m_where; }

private:
    bool m_any_row = false;
    bool m_first_is_pair = false;
    std::string m_left;
    std::string m_right;
    SourcePosition m_where;
    int m_later_pairs = 0;
    int m_later_left_numbers = 0;
    int m_later_right_numbers = 0;
};

} // namespace kiv::content::files
