#include "content/files/kiv/toml_nesting.h"

#include "content/files/limits.h"
#include "content/files/text_checks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kiv::content::files {
namespace {

// What the counting stands in: a table name in [ ] or [[ ]], a list or a
// table in { }.
enum class Opened { TableName, List, InlineTable };

struct Level {
    Opened kind;
    bool at_key; // before the '=' of a key in { }, or in a table name
    std::size_t dots = 0;
};

class NestingCount {
public:
    explicit NestingCount(std::string_view text) : m_text(text) {}

    std::optional<std::size_t> run() {
        while (m_i < m_text.size()) {
            const char c = m_text[m_i];
            if (c == '\n') {
                line_end();
            } else if (c == '#') {
                while (m_i < m_text.size() && m_text[m_i] != '\n')
                    ++m_i;
                continue;
            } else if (c == '"' || c == '\'') {
                skip_text(c);
                m_line_start = false;
                continue;
            } else if (c == '[' || c == '{') {
                if (open(c))
                    return m_i;
            } else if (c == ']' || c == '}') {
                close();
            } else if (c == '.') {
                if (dot())
                    return m_i;
            } else if (c == '=') {
                if (m_open.empty())
                    m_line_key = false;
                else if (m_open.back().kind == Opened::InlineTable)
                    m_open.back().at_key = false;
            } else if (c == ',') {
                if (!m_open.empty() && m_open.back().kind == Opened::InlineTable) {
                    m_depth -= m_open.back().dots;
                    m_open.back().dots = 0;
                    m_open.back().at_key = true;
                }
            }
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
                m_line_start = false;
            ++m_i;
        }
        return std::nullopt;
    }

private:
    bool too_deep() const { return m_table_name_depth + m_depth > limits::toml_depth; }

    // A table name and a table in { } end with their line (an unclosed one
    // is the parser's to report); a list goes on over lines. Once no list is
    // open, the next line starts with a key of its own.
    void line_end() {
        while (!m_open.empty() && m_open.back().kind != Opened::List) {
            m_depth -= 1 + m_open.back().dots;
            m_open.pop_back();
        }
        if (m_open.empty()) {
            m_depth -= m_line_dots;
            m_line_dots = 0;
            m_line_key = true;
        }
        m_line_start = true;
    }

    bool open(char c) {
        if (c == '[' && m_open.empty() && m_line_start) {
            // A table name: the keys below it nest in it, not in the one before.
            m_table_name_depth = 0;
            m_open.push_back({Opened::TableName, true});
            if (m_i + 1 < m_text.size() && m_text[m_i + 1] == '[')
                ++m_i; // [[name]]: one table of the list, one level
        } else {
            m_open.push_back(c == '[' ? Level{Opened::List, false}
                                      : Level{Opened::InlineTable, true});
        }
        ++m_depth;
        return too_deep();
    }

    void close() {
        if (m_open.empty())
            return;
        const Level level = m_open.back();
        m_open.pop_back();
        m_depth -= 1 + level.dots;
        if (level.kind == Opened::TableName) {
            m_table_name_depth = 1 + level.dots;
            m_line_key = false;
            if (m_i + 1 < m_text.size() && m_text[m_i + 1] == ']')
                ++m_i;
        }
    }

    // A dot in a key is one table more; in a value (1.5) it is nothing.
    bool dot() {
        if (m_open.empty()) {
            if (!m_line_key)
                return false;
            ++m_line_dots;
        } else {
            if (!m_open.back().at_key)
                return false;
            ++m_open.back().dots;
        }
        ++m_depth;
        return too_deep();
    }

    // Past a text in quotes, its closing quote included; a text on one line
    // ends with the line at the latest.
    void skip_text(char quote) {
        const bool basic = quote == '"';
        if (m_text.substr(m_i, 3) == std::string(3, quote)) {
            m_i += 3;
            while (m_i < m_text.size() && m_text.substr(m_i, 3) != std::string(3, quote))
                m_i += basic && m_text[m_i] == '\\' ? 2 : 1;
            m_i = std::min(m_i + 3, m_text.size());
            // One or two more quotes belong to the text.
            for (int k = 0; k < 2 && m_i < m_text.size() && m_text[m_i] == quote; ++k)
                ++m_i;
            return;
        }
        ++m_i;
        while (m_i < m_text.size() && m_text[m_i] != '\n') {
            const char c = m_text[m_i];
            if (c == quote) {
                ++m_i;
                return;
            }
            m_i += basic && c == '\\' && m_i + 1 < m_text.size() && m_text[m_i + 1] != '\n' ? 2 : 1;
        }
    }

    std::string_view m_text;
    std::size_t m_i = 0;
    // Never longer than the limit: the count stops one past it.
    std::vector<Level> m_open;
    // Levels open now on this line or in its lists, the dots of their keys
    // and of the line's own key included.
    std::size_t m_depth = 0;
    // The parts of the last table name, which every key below it nests in.
    std::size_t m_table_name_depth = 0;
    bool m_line_start = true;
    bool m_line_key = true;
    std::size_t m_line_dots = 0;
};

} // namespace

std::optional<SourcePosition> toml_too_deep(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (const auto at = NestingCount(text).run())
        return position_at(text, *at);
    return std::nullopt;
}

std::string toml_too_deep_message() {
    return "Тук списъци, таблици в { } и части на ключ, делени с точка, са вложени на повече от " +
           std::to_string(limits::toml_depth) +
           " нива. Тестът има най-много списък от списъци ([[\"…\"], [\"…\"]]); махнете "
           "излишните „[“, „{“ или точки в името на ключа.";
}

} // namespace kiv::content::files
