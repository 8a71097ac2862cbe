/*
 * Turns question text from Moodle-style formats into plain text for phrases, and finds the
 * pictures it names. text_format_named maps a format name to a TextFormat, and formatted_to_text
 * passes HTML and Moodle auto-format to html_to_text. html_to_text walks tags, comments,
 * references and characters, feeding a PlainTextWriter that collapses runs of blanks and builds
 * lines. html_pictures walks the same markup for img tags with tag_attributes. Both that walk and
 * html_to_text decode references through entity_at.
 */
#include "content/files/moodle/moodle_html.h"

#include "content/files/import_text.h"
#include "content/files/moodle/html_entities_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kiv::content::files {

// Names are trimmed and lower-cased before comparing, so " PLAIN " gives Plain. Any name not
// listed here, the empty one included, is read as HTML.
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

// Writes the shortest UTF-8 form of the code point. Example: 0x436 is below 0x800, so it takes two
// bytes, 0xC0|(0x436>>6) = 0xD0 and 0x80|(0x436&0x3F) = 0xB6. Zero, surrogates and values past
// U+10FFFF are written as U+FFFD instead.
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
    // A pending blank becomes a single space only between pieces on the same line. Blanks at the
    // start of a line disappear, and any run of blanks gives one space.
    if (m_space && !m_line.empty()) {
        m_line.push_back(' ');
    }
    m_space = false;
    m_line += text;
}

void PlainTextWriter::blank() {
    m_space = true;
}

// Pushes the line even when it is empty, so two <br> in a row leave an empty line between texts.
void PlainTextWriter::line_break() {
    m_lines.push_back(std::move(m_line));
    m_line.clear();
    m_space = false;
}

void PlainTextWriter::block() {
    // Breaks only when the line has text, so nested or adjacent block tags do not pile up empty
    // lines.
    if (!m_line.empty()) {
        line_break();
    }
}

// Splits the characters into runs without blanks. Each run goes through character(), so spacing
// follows the same rules as in html_to_text.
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

// Blank lines at the start and end are dropped, but those in between are kept. Trailing spaces are
// cut from each line; they can come from a no-break space written through character().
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

bool is_ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What a browser shows for &#128; to &#159;: Windows-1252's characters, as
// HTML pasted from old word processors means them; 0 where that code page
// has none.
constexpr std::array<char16_t, 32> kWindows1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A no-break space becomes an ordinary one, so that a phrase matches what a
// teacher types; a soft hyphen, only a place where a word may break, goes.
std::string plain_space(std::string text) {
    // Compares the whole decoded text, so only a reference standing for exactly that one character
    // is changed.
    if (text == "\xC2\xA0") {
        return " ";
    }
    return text == "\xC2\xAD" ? std::string() : text;
}

// A numeric reference, &#65; or &#x41;, the ';' optional as browsers take it.
std::optional<std::pair<std::string, std::size_t>> numeric_entity(std::string_view html,
                                                                  std::size_t at) {
    // Skips the "&#" and, for a hex reference, the 'x'.
    std::size_t i = at + 2;
    const bool hex = i < html.size() && (html[i] == 'x' || html[i] == 'X');
    i += hex;
    const std::size_t digits_start = i;
    char32_t code = 0;
    for (; i < html.size(); ++i) {
        const auto u = static_cast<unsigned char>(html[i]);
        unsigned digit = 0;
        if (u >= '0' && u <= '9') {
            digit = u - '0';
        } else if (hex && std::isxdigit(u)) {
            digit = static_cast<unsigned>(std::tolower(u) - 'a' + 10);
        } else {
            break;
        }
        // Example: "&#x41;" gives 4 × 16 + 1 = 65. Clamping to 0x110000 keeps long digit runs from
        // wrapping, and append_utf8 later turns that value into U+FFFD.
        code = code * (hex ? 16 : 10) + digit;
        if (code > 0x10FFFF) {
            code = 0x110000; // stays out of range whatever digits follow
        }
    }
    // "&#;" or "&#x" without digits is no reference, so the text stays as written.
    if (i == digits_start) {
        return std::nullopt;
    }
    if (i < html.size() && html[i] == ';') {
        ++i;
    }
    // Only codes 0x80 to 0x9F whose table entry is not 0 are remapped; the others pass through
    // unchanged.
    if (code >= 0x80 && code <= 0x9F && kWindows1252High[code - 0x80] != 0) {
        code = kWindows1252High[code - 0x80];
    }
    std::string text;
    append_utf8(text, code);
    // The length runs from the '&' to the last digit or the ';'. For "&#65;" it is 5.
    return std::pair{plain_space(std::move(text)), i - at};
}

const HtmlEntity* find_entity(std::string_view name) {
    // The binary search depends on kHtmlEntities being sorted by name in the same order that
    // operator< on names gives.
    const auto it = std::lower_bound(
        kHtmlEntities.begin(), kHtmlEntities.end(), name,
        [](const HtmlEntity& entity, std::string_view key) { return entity.name < key; });
    return it != kHtmlEntities.end() && it->name == name ? &*it : nullptr;
}

// The characters an entity stands for, and how many bytes of the source it
// takes; nothing when the '&' at `at` starts no reference HTML knows, which
// then stays as written. A name is looked up with its ';'; without one, the
// longest of the old names browsers take bare (&amp, &eacute) that starts it.
std::optional<std::pair<std::string, std::size_t>> entity_at(std::string_view html,
                                                             std::size_t at) {
    if (at + 1 < html.size() && html[at + 1] == '#') {
        return numeric_entity(html, at);
    }
    // Read only as far as the longest name reaches, so that a text of many
    // '&' stays linear.
    std::size_t end = at + 1;
    // Stops at most one character past the longest known name. Each '&' therefore costs a bounded
    // scan, however long the run of letters after it.
    while (end < html.size() && end - at - 1 <= kLongestHtmlEntityName &&
           is_ascii_alnum(html[end])) {
        ++end;
    }
    const std::string_view run = html.substr(at + 1, end - at - 1);
    const HtmlEntity* found = nullptr;
    std::size_t length = 0;
    // With a ';', the name is looked up with it, and the length counts the '&' and the ';'. For
    // "&amp;" the lookup is "amp;" and the length is 5.
    if (end < html.size() && html[end] == ';') {
        found = find_entity(html.substr(at + 1, run.size() + 1));
        length = run.size() + 2;
    }
    // Without a ';', or when that lookup fails, prefixes of the run are tried from the longest
    // legacy length down. The first prefix found wins, and the letters after it stay as text; for
    // "&eacutex", "eacute" is found and the length is 7.
    for (std::size_t n = std::min(run.size(), kLongestLegacyHtmlEntityName); !found && n > 0; --n) {
        found = find_entity(run.substr(0, n));
        length = n + 1;
    }
    if (found == nullptr) {
        return std::nullopt;
    }
    return std::pair{plain_space(std::string(found->text)), length};
}

} // namespace

// Compares exactly, so callers pass the name already lower-cased, as html_to_text does.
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
    // The text after "</" is lower-cased before it is compared, so name must be lower case. With
    // no closing tag found, everything after the opening tag is skipped.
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
            // A comment without "-->" drops the rest of the text.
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
            // '<' followed by neither a name nor '!' or '?' is shown as the character itself.
            // "<!DOCTYPE" and "<?xml" are skipped like tags.
            if (name.empty() && !(j < html.size() && (html[j] == '!' || html[j] == '?'))) {
                out.character("<"); // a lone '<' in text, as browsers show it
                ++i;
                continue;
            }
            // Tracks quotes so that a '>' inside an attribute value does not end the tag.
            char quote = 0;
            while (j < html.size() && (quote || html[j] != '>')) {
                if (quote && html[j] == quote) {
                    quote = 0;
                } else if (!quote && (html[j] == '"' || html[j] == '\'')) {
                    quote = html[j];
                }
                ++j;
            }
            // A tag without its '>' consumes the rest of the text.
            i = j < html.size() ? j + 1 : html.size();
            // Also matches "</br>", since closing is not checked here, and breaks the line for it
            // as well.
            if (name == "br") {
                out.line_break();
            } else if (is_block_tag(name)) {
                out.block();
            } else if (!closing && (name == "script" || name == "style")) {
                // Skips the script or style content. Its closing tag is then read on the next pass
                // as an ordinary tag, and being neither br nor a block it is dropped.
                i = closing_tag(html, i, name);
            }
            continue;
        }
        if (c == '&') {
            if (auto entity = entity_at(html, i)) {
                // A reference's text goes straight into the line, so a space from a no-break space
                // stays in place where ordinary blanks would collapse.
                out.character(entity->first);
                i += entity->second;
                continue;
            }
        }
        // Set for Moodle auto-format, where a line break in the source breaks the text; "\r\n"
        // counts as one break.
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
        // Copies a whole UTF-8 sequence, the lead byte plus its 10xxxxxx continuation bytes, so a
        // character is never split.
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

namespace {

// Decodes references in an attribute value. Anything not a known reference is copied byte by byte.
std::string decode_references(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (auto entity = entity_at(text, i)) {
                out += entity->first;
                i += entity->second;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

// The attributes of a tag from just after its name to its '>', which `end`
// is set after.
std::vector<std::pair<std::string, std::string>>
tag_attributes(std::string_view html, std::size_t from, std::size_t& end) {
    std::vector<std::pair<std::string, std::string>> attributes;
    std::size_t i = from;
    while (i < html.size() && html[i] != '>') {
        // '/' is skipped so that "<img src=a.png/>" and "<br/>" end at their '>'.
        if (is_blank(html[i]) || html[i] == '/') {
            ++i;
            continue;
        }
        std::string name;
        while (i < html.size() && !is_blank(html[i]) &&
               std::string_view("=>/").find(html[i]) == std::string_view::npos) {
            // Attribute names are lower-cased, so "SRC" and "src" are the same attribute. An
            // attribute without '=' gets an empty value.
            name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(html[i]))));
            ++i;
        }
        while (i < html.size() && is_blank(html[i]))
            ++i;
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && is_blank(html[i]))
                ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i++];
                // A value with no closing quote runs to the end of the text.
                const std::size_t close = std::min(html.find(quote, i), html.size());
                value = decode_references(html.substr(i, close - i));
                i = close + 1;
            } else {
                const std::size_t start = i;
                while (i < html.size() && !is_blank(html[i]) && html[i] != '>')
                    ++i;
                value = decode_references(html.substr(start, i - start));
            }
        }
        // A bare '=' with no name before it is dropped.
        if (!name.empty())
            attributes.emplace_back(std::move(name), std::move(value));
    }
    end = std::min(i + 1, html.size());
    return attributes;
}

} // namespace

std::vector<HtmlPicture> html_pictures(std::string_view html) {
    std::vector<HtmlPicture> pictures;
    // Each round starts at the next '<' after the last one handled, and the loop ends when none is
    // left.
    for (std::size_t i = html.find('<'); i < html.size(); i = html.find('<', i)) {
        if (html.substr(i, 4) == "<!--") {
            const auto end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        std::size_t j = i + 1;
        std::string name;
        while (j < html.size() && std::isalnum(static_cast<unsigned char>(html[j]))) {
            name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(html[j]))));
            ++j;
        }
        // Closing tags and a lone '<' have no name here; scanning resumes just past the '<'.
        if (name.empty()) {
            i = j;
            continue;
        }
        std::size_t end = j;
        const auto attributes = tag_attributes(html, j, end);
        i = end;
        if (name == "script" || name == "style") {
            // Script and style content is skipped, so markup inside them is never taken for
            // pictures.
            i = closing_tag(html, i, name);
        } else if (name == "img") {
            HtmlPicture picture;
            for (const auto& [attribute, value] : attributes) {
                if (attribute == "src")
                    picture.source = value;
                else if (attribute == "alt")
                    picture.alt = value;
            }
            pictures.push_back(std::move(picture));
        }
    }
    return pictures;
}

std::vector<HtmlPicture> formatted_pictures(std::string_view text, TextFormat format) {
    // Plain text and Markdown are not scanned for tags, so they give no pictures.
    return format == TextFormat::Html || format == TextFormat::MoodleAuto
               ? html_pictures(text)
               : std::vector<HtmlPicture>{};
}

std::string formatted_to_text(std::string_view text, TextFormat format) {
    // Plain and Markdown text is returned unchanged; only the two HTML formats are converted.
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

// Each run of line breaks becomes one space between texts. Breaks at the start or end leave
// nothing, so "a\r\n\nb" gives "a b".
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
