/*
 * Finds the first TOML mistake in a test file's text and words it for a teacher in Bulgarian, so
 * that a parser's bare stop position can be given a sentence that says what to change. A Scanner
 * walks the text once, one logical line at a time: a header or a key = value line, then each value
 * recursively through strings, escapes, lists and inline tables. The first mistake is kept in
 * m_found, and every step returns as soon as it is set. Keys are tracked per table and [name]
 * headers across the file, to name repeats. explain_toml_error keeps the scanner's finding only
 * when it lies no later than where the parser stopped.
 */
#include "content/files/kiv/toml_mistakes.h"

#include "content/files/kiv/toml_nesting.h"
#include "content/files/limits.h"
#include "content/files/text_checks.h"

#include <array>
#include <cctype>
#include <unordered_map>

namespace kiv::content::files {
namespace {

// Quotes a word processor puts in place of straight ones as it is typed.
constexpr std::array<std::string_view, 9> curly_quotes{"“", "”", "„", "‘", "’", "‚", "«", "»", "″"};

// Bytes of the curly quote starting at i, or 0; substr clamps at the end of the text, so a quote
// cut short by the end never matches.
std::size_t curly_quote_length(std::string_view text, std::size_t i) {
    for (const std::string_view quote : curly_quotes)
        if (text.substr(i, quote.size()) == quote)
            return quote.size();
    return 0;
}

// isxdigit needs an unsigned char value; the cast keeps bytes above 0x7F from being passed as
// negative numbers.
bool is_hex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Appended to each message about a curly quote, so every such message ends with the same advice.
const std::string straight_quotes = "Пишете прави кавички \"…\" (в Word: изключете „Замяна на "
                                    "прави кавички с извити“ или пишете в Notepad).";

// Used where the scanner cannot name anything sharper, and as explain_toml_error's fallback at the
// parser's own position.
const std::string general_sentence =
    "Тук записът не следва правилата на TOML. Проверете реда: ключ = стойност, текст в прави "
    "кавички \"…\", списък в квадратни скоби [\"…\", \"…\"], всяка двойка под ред [[pair]].";

// Reads the file as TOML's grammar lays it out, far enough to name what is
// wrong; the first mistake ends the reading.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    std::optional<TomlMistake> run() {
        // Columns are counted as the teacher sees them, without the mark.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_text.remove_prefix(3);
        // Each pass handles one line. Blank and comment lines are skipped whole; anything else is
        // a header or a key = value, after which only a comment may follow.
        while (!m_found && m_i < m_text.size()) {
            skip_spaces();
            if (at_line_end()) {
                skip_line_end();
                continue;
            }
            if (peek() == '#') {
                skip_to_line_end();
                continue;
            }
            if (peek() == '[')
                header();
            else
                key_value();
            if (!m_found)
                rest_of_line();
        }
        return std::move(m_found);
    }

private:
    // Past the end this yields '\0', so lookahead never reads out of range and any comparison with
    // a real character fails there.
    char peek(std::size_t ahead = 0) const {
        return m_i + ahead < m_text.size() ? m_text[m_i + ahead] : '\0';
    }
    bool at_end() const { return m_i >= m_text.size(); }
    bool at_line_end() const {
        // A lone '\r' is not a line end here, so it is scanned as an ordinary character;
        // skip_line_end relies on this and steps 2 only over "\r\n".
        return at_end() || peek() == '\n' || (peek() == '\r' && peek(1) == '\n');
    }
    void skip_spaces() {
        while (peek() == ' ' || peek() == '\t')
            ++m_i;
    }
    void skip_line_end() { m_i += peek() == '\r' ? 2 : 1; }
    void skip_to_line_end() {
        while (!at_line_end())
            ++m_i;
    }
    // Spaces, line ends and comments, as a list may hold between entries.
    void skip_blank_lines() {
        // Stops with m_i on the first character that is not a space, a comment or a line break, or
        // at the end of the text.
        for (;;) {
            skip_spaces();
            if (peek() == '#')
                skip_to_line_end();
            if (at_end() || !at_line_end())
                return;
            skip_line_end();
        }
    }
    SourcePosition at(std::size_t offset) const { return position_at(m_text, offset); }
    std::string place(std::size_t offset) const {
        const SourcePosition p = at(offset);
        return "ред " + std::to_string(p.line) + ", колона " + std::to_string(p.column);
    }
    void found(std::size_t offset, std::string message) {
        // Only the first mistake is kept; later calls do nothing, so a nested reader may report
        // without checking whether an outer one already has.
        if (!m_found)
            m_found = TomlMistake{at(offset), std::move(message)};
    }
    // The rest of the line from offset, without its comment and outer spaces,
    // for naming what stands there.
    std::string rest_from(std::size_t offset) const {
        std::size_t end = offset;
        while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r')
            ++end;
        std::string_view rest = m_text.substr(offset, end - offset);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
            rest.remove_suffix(1);
        // Cuts at 60 bytes, backing off continuation bytes so no letter is split: if byte 60 is
        // the second byte of a Cyrillic letter, cut becomes 59 and the whole letter is left out
        // before the "…".
        if (rest.size() > 60) {
            std::size_t cut = 60;
            while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80)
                --cut;
            return std::string(rest.substr(0, cut)) + "…";
        }
        return std::string(rest);
    }
    // The one character at offset, whole.
    std::string character_at(std::size_t offset) const {
        // Empty at a line break or the end of the text; otherwise the lead byte together with its
        // continuation bytes.
        if (offset >= m_text.size() || m_text[offset] == '\n' || m_text[offset] == '\r')
            return {};
        std::size_t end = offset + 1;
        while (end < m_text.size() && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80)
            ++end;
        return std::string(m_text.substr(offset, end - offset));
    }
    bool curly_quote_on_line(std::size_t from) const {
        // Stops only at '\n', so the '\r' of a "\r\n" line is looked at too, where it matches no
        // quote.
        for (std::size_t i = from; i < m_text.size() && m_text[i] != '\n'; ++i)
            if (curly_quote_length(m_text, i) > 0)
                return true;
        return false;
    }

    // [table] or [[table]]: a new table, whose keys start afresh.
    void header() {
        const std::size_t open = m_i;
        // Two brackets mean an array of tables such as [[pair]], which is closed by "]]".
        const bool twice = peek(1) == '[';
        m_i += twice ? 2 : 1;
        key(']');
        if (m_found)
            return;
        skip_spaces();
        const std::string_view close = twice ? "]]" : "]";
        if (m_text.substr(m_i, close.size()) != close) {
            found(open, "Редът на таблицата „" + rest_from(open) + "“ не е затворен с „" +
                            std::string(close) + "“. Пишете го например [[pair]] или [layout].");
            return;
        }
        m_i += close.size();
        // Keys start afresh under every header, of either form, so the same key may stand once in
        // each table.
        m_keys.clear();
        if (!twice) {
            // The name runs from the opening bracket through the closing one, as written, so "[a]"
            // and "[ a ]" are recorded as different tables.
            const std::string name(m_text.substr(open, m_i - open));
            if (const auto [it, fresh] = m_tables.emplace(name, open); !fresh)
                found(open, "Таблицата " + name + " се повтаря (вече е на ред " +
                                std::to_string(at(it->second).line) +
                                "). Напишете ключовете ѝ под един ред " + name +
                                " и махнете другия.");
        }
    }

    // key = value on a line of its own.
    void key_value() {
        const std::size_t start = m_i;
        const std::string name = key('=');
        if (m_found)
            return;
        skip_spaces();
        // A line that ends after the key lacks both "=" and a value; anything else standing there
        // is reported where it stands, as a missing "=".
        if (peek() != '=') {
            if (at_line_end())
                found(start, "След „" + name + "“ липсват „=“ и стойност. Пишете " + name +
                                 " = \"…\" или махнете реда.");
            else
                found(m_i, "Между ключа „" + name +
                               "“ и стойността му трябва да стои „=“: " + name +
                               " = \"…\". Ключът е една дума от латински букви; текстът е "
                               "в кавички след „=“.");
            return;
        }
        // The repeat is caught before the value is read and reported at the second key's start
        // with the first's line. Keys are stored as written, so a and "a" count as two.
        if (const auto [it, fresh] = m_keys.emplace(name, start); !fresh) {
            found(start, "Ключът „" + name + "“ се повтаря в същата таблица (вече е на ред " +
                             std::to_string(at(it->second).line) +
                             "). Махнете единия ред; всяка двойка започва със свой ред [[pair]].");
            return;
        }
        ++m_i;
        skip_spaces();
        if (at_line_end()) {
            found(m_i, "След „" + name +
                           " =“ липсва стойност. Напишете текста в кавички, "
                           "например " +
                           name + " = \"…\".");
            return;
        }
        value();
    }

    // A dotted key up to `end` ('=' or ']'); its text as written.
    std::string key(char end) {
        std::string name;
        for (;;) {
            skip_spaces();
            const std::size_t start = m_i;
            // A quoted part is copied into the name with its quotes; one_line_string has already
            // reported it if it is not closed on the line.
            if (peek() == '"' || peek() == '\'') {
                if (!one_line_string(peek()))
                    return name;
                name += std::string(m_text.substr(start, m_i - start));
            } else if (curly_quote_length(m_text, m_i) > 0) {
                found(m_i, "Ключът започва с извита кавичка. " + straight_quotes);
                return name;
            } else {
                while (is_bare_key_char(peek()))
                    ++m_i;
                // A word that goes on in letters that are not Latin, or
                // signs: named whole, as the teacher wrote it.
                std::size_t word_end = m_i;
                // The word is extended over bytes from 0x80 up, so "заглавие = …" is named whole:
                // m_i stays at the first letter, word_end passes it, and the whole word goes into
                // the message.
                while (word_end < m_text.size() &&
                       (is_bare_key_char(m_text[word_end]) ||
                        static_cast<unsigned char>(m_text[word_end]) >= 0x80))
                    ++word_end;
                if (word_end > m_i) {
                    const std::string word(m_text.substr(start, word_end - start));
                    found(start, "Ключът „" + word +
                                     "“ не е позволен: ключовете се пишат с латински букви, "
                                     "цифри, „_“ и „-“, точно както са описани (title, left, "
                                     "right, …). Поправете името; текстът на кирилица стои в "
                                     "кавички след „=“.");
                    return name;
                }
                // Nothing of a bare key was read: at the end character or a line end the name is
                // simply missing, otherwise what stands there is quoted back as no key.
                if (m_i == start) {
                    if (peek() == end || at_line_end())
                        found(start, "Тук липсва името на ключа. Пишете ключ = стойност, "
                                     "например title = \"…\".");
                    else
                        found(start, "„" + rest_from(start) +
                                         "“ не е ключ: ключовете се пишат с латински букви, "
                                         "цифри, „_“ и „-“, а след тях стои „=“ и стойността.");
                    return name;
                }
                name += std::string(m_text.substr(start, m_i - start));
            }
            skip_spaces();
            // A dot continues the key with another part; spaces around it are allowed and left out
            // of the returned name.
            if (peek() != '.')
                return name;
            name += '.';
            ++m_i;
        }
    }

    void value() {
        const std::size_t start = m_i;
        // Three quotes are checked before one, so that """ is not read as an empty string followed
        // by a stray quote.
        if (peek() == '"' && peek(1) == '"' && peek(2) == '"')
            many_line_string('"');
        else if (peek() == '\'' && peek(1) == '\'' && peek(2) == '\'')
            many_line_string('\'');
        else if (peek() == '"' || peek() == '\'')
            one_line_string(peek());
        else if (curly_quote_length(m_text, m_i) > 0)
            found(start, "Текстът е в извити кавички, а TOML иска прави. " + straight_quotes);
        else if (peek() == '[')
            array();
        else if (peek() == '{')
            inline_table();
        else
            bare_value();
    }

    // A number, a truth value or a date; a word is a text without quotes.
    void bare_value() {
        const std::size_t start = m_i;
        // Reads up to a delimiter; only the word's first character decides below whether it is
        // taken as a number, a date or a truth value.
        while (!at_line_end() && peek() != ',' && peek() != ']' && peek() != '}' && peek() != '#' &&
               peek() != ' ' && peek() != '\t')
            ++m_i;
        const std::string_view word = m_text.substr(start, m_i - start);
        if (word.empty()) {
            found(start, general_sentence);
            return;
        }
        const char first = word.front();
        const bool number_like = std::isdigit(static_cast<unsigned char>(first)) || first == '+' ||
                                 first == '-' || first == '.';
        if (number_like || word == "true" || word == "false" || word == "inf" || word == "nan")
            return;
        found(start, "Текстът „" + rest_from(start) + "“ трябва да е в кавички: \"" +
                         rest_from(start) + "\". Сложете прави кавички в началото и в края му.");
    }

    // "…" or '…' on one line. False after a mistake.
    bool one_line_string(char quote) {
        // Single quotes take no escapes, so a backslash is routed to escape only inside double
        // quotes.
        const std::size_t open = m_i;
        ++m_i;
        for (;;) {
            if (at_line_end()) {
                const SourcePosition p = at(open);
                std::string message = "Кавичката, отворена на ред " + std::to_string(p.line) +
                                      ", колона " + std::to_string(p.column) +
                                      ", не е затворена до края на реда. Затворете текста със " +
                                      (quote == '"' ? "\"" : "'") + " на същия ред";
                // The hint names a curly quote on the line if there is one, since that is most
                // often why a straight quote is left unclosed.
                if (curly_quote_on_line(open))
                    message += "; на реда има извита кавичка: пишете прави кавички \"…\"";
                else if (quote == '"')
                    message += "; кавичка вътре в текста се пише \\\"";
                found(open, message + ".");
                return false;
            }
            const char c = peek();
            if (c == quote) {
                ++m_i;
                return true;
            }
            if (c == '\\' && quote == '"') {
                if (!escape())
                    return false;
                continue;
            }
            ++m_i;
        }
    }

    // """…""" or '''…''' over lines; reported where it was opened.
    void many_line_string(char quote) {
        const std::size_t open = m_i;
        const std::string three(3, quote);
        m_i += 3;
        for (;;) {
            if (at_end()) {
                found(open, "Текстът в " + three + ", отворен на ред " +
                                std::to_string(at(open).line) +
                                ", не е затворен до края на файла. Затворете го с " + three +
                                " след последния му ред.");
                return;
            }
            if (m_text.substr(m_i, 3) == three) {
                m_i += 3;
                // One or two more quotes belong to the text.
                for (int k = 0; k < 2 && peek() == quote; ++k)
                    ++m_i;
                return;
            }
            if (peek() == '\\' && quote == '"') {
                // A backslash followed only by spaces or tabs and then a line break joins the
                // lines; m_i moves to the break, which the loop then passes over.
                std::size_t after = m_i + 1;
                while (after < m_text.size() && (m_text[after] == ' ' || m_text[after] == '\t'))
                    ++after;
                if (after < m_text.size() && (m_text[after] == '\n' || m_text[after] == '\r')) {
                    m_i = after; // a backslash that ends a line joins it to the next
                    continue;
                }
                if (!escape())
                    return;
                continue;
            }
            ++m_i;
        }
    }

    // At a backslash in a text in double quotes.
    bool escape() {
        const std::size_t slash = m_i;
        const char next = peek(1);
        const std::string_view simple = "btnfr\"\\";
        // The simple escapes are \b \t \n \f \r \" and \\, each two characters long.
        if (next != '\0' && simple.find(next) != std::string_view::npos) {
            m_i += 2;
            return true;
        }
        if (next == 'u' || next == 'U') {
            const std::size_t digits = next == 'u' ? 4 : 8;
            std::size_t k = 0;
            while (k < digits && is_hex(peek(2 + k)))
                ++k;
            if (k == digits) {
                m_i += 2 + digits;
                return true;
            }
            found(slash, std::string("След „\\") + next + "“ трябва да има " +
                             std::to_string(digits) +
                             " шестнадесетични цифри (код на знак). За самата обратна черта "
                             "пишете \\\\ (две черти) или сложете текста в единични кавички "
                             "'…'.");
            return false;
        }
        found(slash, "Обратната черта „\\“ в текста започва знак като \\n или \\\", а „\\" +
                         character_at(slash + 1) +
                         "“ не е такъв. За самата обратна черта пишете \\\\ (две черти) или "
                         "сложете текста в единични кавички: 'C:\\картини'.");
        return false;
    }

    // A list or a table in { } holds values that may be lists and tables in
    // their turn: each level is a call deeper, so the levels are counted.
    // The reader refuses a file that nests too deep before the parser sees
    // it; the count holds for any text the scanner is given.
    bool deeper(std::size_t open) {
        // The level is counted before the check, so the limit is the number of lists and tables in
        // { } open at once.
        if (++m_depth <= limits::toml_depth)
            return true;
        found(open, toml_too_deep_message());
        return false;
    }

    void array() {
        const std::size_t open = m_i;
        if (!deeper(open))
            return;
        // The items are read in a separate call so that the level is given back in one place,
        // whatever path array_items returns by.
        array_items(open);
        --m_depth;
    }

    void array_items(std::size_t open) {
        ++m_i;
        for (;;) {
            // Items may stand on separate lines with comments between them, and a comma before "]"
            // is accepted, since the loop returns to the check for "]".
            skip_blank_lines();
            if (at_end()) {
                found(open, "Списъкът, отворен на ред " + std::to_string(at(open).line) +
                                ", не е затворен с „]“. Затворете го след последния елемент.");
                return;
            }
            if (peek() == ']') {
                ++m_i;
                return;
            }
            value();
            if (m_found)
                return;
            skip_blank_lines();
            if (peek() == ',') {
                ++m_i;
                continue;
            }
            if (peek() == ']') {
                ++m_i;
                return;
            }
            if (at_end()) {
                found(open, "Списъкът, отворен на ред " + std::to_string(at(open).line) +
                                ", не е затворен с „]“. Затворете го след последния елемент.");
                return;
            }
            found(m_i, "В списъка, отворен на ред " + std::to_string(at(open).line) +
                           ", елементите се делят със запетая, а списъкът се затваря с „]“: "
                           "[\"…\", \"…\"]. Тук стои „" +
                           rest_from(m_i) + "“.");
            return;
        }
    }

    void inline_table() {
        const std::size_t open = m_i;
        if (!deeper(open))
            return;
        inline_table_entries(open);
        --m_depth;
    }

    void inline_table_entries(std::size_t open) {
        ++m_i;
        // Only spaces are skipped, not line breaks, so an inline table must stay on one line; "{}"
        // is accepted as empty.
        skip_spaces();
        if (peek() == '}') {
            ++m_i;
            return;
        }
        for (;;) {
            // After a comma the loop wants another key, so a comma just before "}" is reported by
            // key as something that is not a key.
            key('=');
            if (m_found)
                return;
            skip_spaces();
            if (peek() != '=') {
                found(m_i, general_sentence);
                return;
            }
            ++m_i;
            skip_spaces();
            value();
            if (m_found)
                return;
            skip_spaces();
            if (peek() == ',') {
                ++m_i;
                continue;
            }
            if (peek() == '}') {
                ++m_i;
                return;
            }
            // Anything else after an entry, a line end included, is reported at the opening brace,
            // where the table began.
            found(open, "Таблицата в { }, отворена на ред " + std::to_string(at(open).line) +
                            ", не е затворена с „}“ на същия ред.");
            return;
        }
    }

    // After a whole key = value or header: a comment or nothing.
    void rest_of_line() {
        skip_spaces();
        if (at_line_end() || peek() == '#') {
            skip_to_line_end();
            return;
        }
        const std::size_t start = m_i;
        const std::string rest = rest_from(start);
        // A straight quote left over suggests a text cut short by an unescaped inner quote: in
        // left = "Роман "Под игото"", the string ends before Под, and the mark goes on the quote
        // just before it.
        if (rest.find('"') != std::string::npos)
            found(start > 0 && m_text[start - 1] == '"' ? start - 1 : start,
                  "Текстът на този ред свършва при кавичката преди „" + rest +
                      "“. Кавичка вътре в текста се пише \\\", например left = "
                      "\"Роман \\\"Под игото\\\"\".");
        else
            found(start, "След стойността на този ред стои още „" + rest +
                             "“. Всеки ключ = стойност е на свой ред: махнете излишното или го "
                             "сложете в кавичките на текста.");
    }

    // A view of the caller's text, which must outlive the scanner; the byte order mark is dropped
    // from it in run.
    std::string_view m_text;
    // Byte offset of the next character to read; every message position is derived from it through
    // position_at.
    std::size_t m_i = 0;
    std::size_t m_depth = 0; // lists and tables in { } open around m_i
    std::optional<TomlMistake> m_found;
    // The keys of the current table, with where each was written.
    std::unordered_map<std::string, std::size_t> m_keys;
    // The tables [name] met so far; [[pair]] is met many times by design.
    std::unordered_map<std::string, std::size_t> m_tables;
};

} // namespace

TomlMistake explain_toml_error(std::string_view text, SourcePosition parser_stop) {
    if (auto mistake = Scanner(text).run()) {
        const bool before_stop =
            parser_stop.line == 0 || mistake->where.line < parser_stop.line ||
            (mistake->where.line == parser_stop.line &&
             (parser_stop.column == 0 || mistake->where.column <= parser_stop.column + 1));
        if (before_stop)
            return std::move(*mistake);
    }
    // Also reached when the scanner finds nothing, so a mistake it cannot name is still placed
    // where the parser stopped.
    return {parser_stop, general_sentence};
}

bool is_bare_key_char(char c) {
    // Under the default C locale isalnum accepts only ASCII letters and digits, so bytes of
    // Cyrillic letters are never part of a bare key.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

} // namespace kiv::content::files
