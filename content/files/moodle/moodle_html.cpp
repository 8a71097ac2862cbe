#include "content/files/moodle/moodle_html.h"

#include "content/files/import_text.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kiv::content::files {

TextFormat text_format_named(std::string_view name) {
    const std::string lower = lower_case(trim(name));
    if (lower == "plain_text" || lower == "plain") {
        return TextFormat::Plain;
    }
    if (lower == "moodle_auto_format" || lower == "moodle") {
        return TextFormat::MoodleAuto;
    }
    if (lower == "markdown") {
        return TextFormat::Markdown;
    }
    return TextFormat::Html;
}

void append_utf8(std::string& out, char32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void PlainTextWriter::character(std::string_view text) {
    if (m_space && !m_line.empty()) {
        m_line.push_back(' ');
    }
    m_space = false;
    m_line += text;
}

void PlainTextWriter::blank() {
    m_space = true;
}

void PlainTextWriter::line_break() {
    m_lines.push_back(std::move(m_line));
    m_line.clear();
    m_space = false;
}

void PlainTextWriter::block() {
    if (!m_line.empty()) {
        line_break();
    }
}

void PlainTextWriter::text(std::string_view characters) {
    std::size_t i = 0;
    while (i < characters.size()) {
        const char c = characters[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
            blank();
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < characters.size() &&
               std::string_view(" \t\r\n\f").find(characters[end]) == std::string_view::npos) {
            ++end;
        }
        character(characters.substr(i, end - i));
        i = end;
    }
}

std::string PlainTextWriter::finish() {
    block();
    while (!m_lines.empty() && trim(m_lines.back()).empty()) {
        m_lines.pop_back();
    }
    std::size_t first = 0;
    while (first < m_lines.size() && trim(m_lines[first]).empty()) {
        ++first;
    }
    std::string text;
    for (std::size_t i = first; i < m_lines.size(); ++i) {
        if (i > first) {
            text.push_back('\n');
        }
        std::string_view line = m_lines[i];
        while (!line.empty() && line.back() == ' ') {
            line.remove_suffix(1);
        }
        text += line;
    }
    return text;
}

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The characters an entity stands for, and how many bytes of the source it
// takes; nothing when the '&' at `at` starts no entity Kiv knows.
std::optional<std::pair<std::string, std::size_t>> entity_at(std::string_view html,
                                                             std::size_t at) {
    constexpr std::size_t kLongestEntity = 12;
    // Looked for only as far as an entity reaches, so that a text of many
    // '&' and no ';' stays linear.
    const auto window = html.substr(at, kLongestEntity + 1).find(';');
    if (window == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t semicolon = at + window;
    const std::string_view name = html.substr(at + 1, semicolon - at - 1);
    const std::size_t length = semicolon - at + 1;
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) {
            return std::nullopt;
        }
        char32_t code = 0;
        for (const char c : digits) {
            const auto u = static_cast<unsigned char>(c);
            unsigned digit = 0;
            if (std::isdigit(u)) {
                digit = u - '0';
            } else if (hex && std::isxdigit(u)) {
                digit = static_cast<unsigned>(std::tolower(u) - 'a' + 10);
            } else {
                return std::nullopt;
            }
            code = code * (hex ? 16 : 10) + digit;
            if (code > 0x10FFFF) {
                code = 0x110000; // stays out of range whatever digits follow
            }
        }
        std::string text;
        append_utf8(text, code);
        return std::pair{text, length};
    }
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kNamed{{
        {"amp", "&"},
        {"lt", "<"},
        {"gt", ">"},
        {"quot", "\""},
        {"apos", "'"},
        {"nbsp", " "},
        {"shy", ""},
    }};
    for (const auto& [entity, text] : kNamed) {
        if (name == entity) {
            return std::pair{std::string(text), length};
        }
    }
    return std::nullopt;
}

} // namespace

bool is_block_tag(std::string_view name) {
    static constexpr std::array<std::string_view, 20> kBlocks{
        "p",  "div", "li", "ul", "ol", "tr", "table", "h1",      "h2",      "h3",
        "h4", "h5",  "h6", "dl", "dt", "dd", "pre",   "section", "article", "blockquote"};
    for (const auto block : kBlocks) {
        if (name == block) {
            return true;
        }
    }
    return false;
}

namespace {

// Where "</name" starts, in any case, from `from` on; the end when nowhere.
std::size_t closing_tag(std::string_view html, std::size_t from, std::string_view name) {
    for (auto at = html.find("</", from); at != std::string_view::npos;
         at = html.find("</", at + 2)) {
        if (lower_case(html.substr(at + 2, name.size())) == name) {
            return at;
        }
    }
    return html.size();
}

} // namespace

std::string html_to_text(std::string_view html, bool source_line_breaks) {
    PlainTextWriter out;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            if (html.substr(i, 4) == "<!--") {
                const auto end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            std::size_t j = i + 1;
            const bool closing = j < html.size() && html[j] == '/';
            j += closing;
            std::string name;
            while (j < html.size() && std::isalnum(static_cast<unsigned char>(html[j]))) {
                name.push_back(
                    static_cast<char>(std::tolower(static_cast<unsigned char>(html[j]))));
                ++j;
            }
            if (name.empty() && !(j < html.size() && (html[j] == '!' || html[j] == '?'))) {
                out.character("<"); // a lone '<' in text, as browsers show it
                ++i;
                continue;
            }
            char quote = 0;
            while (j < html.size() && (quote || html[j] != '>')) {
                if (quote && html[j] == quote) {
                    quote = 0;
                } else if (!quote && (html[j] == '"' || html[j] == '\'')) {
                    quote = html[j];
                }
                ++j;
            }
            i = j < html.size() ? j + 1 : html.size();
            if (name == "br") {
                out.line_break();
            } else if (is_block_tag(name)) {
                out.block();
            } else if (!closing && (name == "script" || name == "style")) {
                i = closing_tag(html, i, name);
            }
            continue;
        }
        if (c == '&') {
            if (auto entity = entity_at(html, i)) {
                out.character(entity->first);
                i += entity->second;
                continue;
            }
        }
        if (source_line_breaks && (c == '\n' || c == '\r')) {
            out.line_break();
            i += (c == '\r' && i + 1 < html.size() && html[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (is_blank(c)) {
            out.blank();
            ++i;
            continue;
        }
        std::size_t length = 1;
        while (i + length < html.size() &&
               (static_cast<unsigned char>(html[i + length]) & 0xC0u) == 0x80u) {
            ++length;
        }
        out.character(html.substr(i, length));
        i += length;
    }
    return out.finish();
}

std::string formatted_to_text(std::string_view text, TextFormat format) {
    switch (format) {
    case TextFormat::Html:
        return html_to_text(text);
    case TextFormat::MoodleAuto:
        return html_to_text(text, true);
    case TextFormat::Plain:
    case TextFormat::Markdown:
        break;
    }
    return std::string(text);
}

std::string one_line(std::string_view text) {
    std::string line;
    bool in_break = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            in_break = true;
            continue;
        }
        if (in_break && !line.empty()) {
            line.push_back(' ');
        }
        in_break = false;
        line.push_back(c);
    }
    return line;
}

} // namespace kiv::content::files
