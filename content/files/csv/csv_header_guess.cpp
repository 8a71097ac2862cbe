/*
 * Guesses whether the first CSV row is really a header. It keeps that row's two cells and position
 * only if the first row fed in is a pair. For each later pair it counts, per side, whether the
 * cell starts with a digit. warning() then weighs the kept cells against those counts. A caller
 * feeds every row in file order through see_pair or see_other_row and asks warning() and where()
 * once at the end.
 */
#include "content/files/csv/csv_header_guess.h"

#include "content/files/import_text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kiv::content::files {
namespace {

// Words a teacher puts over a column of a matching test, lower case.
constexpr std::array column_words{
    "държава",  "столица",     "град",          "въпрос",     "отговор",
    "термин",   "понятие",     "определение",   "дума",       "значение",
    "превод",   "име",         "описание",      "фраза",      "израз",
    "година",   "дата",        "събитие",       "автор",      "произведение",
    "елемент",  "символ",      "формула",       "вещество",   "число",
    "номер",    "№",           "част на речта", "пример",     "лява",
    "дясна",    "лява колона", "дясна колона",  "колона 1",   "колона 2",
    "question", "answer",      "term",          "definition", "word",
    "meaning",  "translation", "country",       "capital",    "city",
    "name",     "description", "phrase",        "year",       "date",
    "event",    "author",      "element",       "symbol",     "formula",
    "number",   "column 1",    "column 2"};

// Compares after trimming and lower-casing, so " Държава " and "ДЪРЖАВА" both match "държава". The
// whole cell must equal a listed word; "Държава и столица" does not match.
bool is_column_word(std::string_view cell) {
    const std::string word = lower_case(trim(cell));
    return std::find(column_words.begin(), column_words.end(), word) != column_words.end();
}

// Only an ASCII digit first after trimming counts: " 1878" does, "XII век" does not.
bool starts_with_digit(std::string_view cell) {
    const std::string_view t = trim(cell);
    return !t.empty() && t.front() >= '0' && t.front() <= '9';
}

bool has_digit(std::string_view cell) {
    return std::any_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void CsvHeaderGuess::see_pair(const std::string& left, const std::string& right,
                              SourcePosition where) {
    // The first row of any kind decides. If see_other_row came first, m_any_row is already true,
    // m_first_is_pair stays false and warning() never fires.
    if (!m_any_row) {
        m_any_row = true;
        m_first_is_pair = true;
        m_left = left;
        m_right = right;
        m_where = where;
        return;
    }
    ++m_later_pairs;
    m_later_left_numbers += starts_with_digit(left) ? 1 : 0;
    m_later_right_numbers += starts_with_digit(right) ? 1 : 0;
}

void CsvHeaderGuess::see_other_row() {
    m_any_row = true;
}

std::optional<std::string> CsvHeaderGuess::warning() const {
    if (!m_first_is_pair)
        return std::nullopt;
    // Two later rows at least, so that one number below a word proves nothing.
    const auto numbers_below = [this](int numbers, const std::string& cell) {
        // A side counts as numbers below a word when at least two later pairs exist, every one of
        // them starts with a digit on that side, and the first cell has no digit at all. For
        // "Кога;Какво" followed by "681;…" and "1878;…", the left side gives 2 == 2 and "Кога" has
        // no digit, so the warning is given.
        return m_later_pairs >= 2 && numbers == m_later_pairs && !has_digit(cell);
    };
    // Either test alone is enough: both cells are column words, or one side has only numbers below
    // a cell without a digit.
    if (!(is_column_word(m_left) && is_column_word(m_right)) &&
        !numbers_below(m_later_left_numbers, m_left) &&
        !numbers_below(m_later_right_numbers, m_right))
        return std::nullopt;
    return "Първият ред („" + m_left + "“ и „" + m_right +
           "“) прилича на заглавен ред, а Kiv го чете като двойка от теста: заглавен ред "
           "разпознава само по думите left, right, explanation, picture или ляво, дясно, "
           "обяснение, картина. Ако е заглавен ред, напишете в него тези думи или го изтрийте; "
           "ако е двойка, оставете го.";
}

} // namespace kiv::content::files
