#include "content/files/file_kind.h"

#include "content/files/import_text.h"
#include "content/files/qti/qti_reader.h"

#include <cctype>
#include <string>

namespace kiv::content::files {

const std::string_view kKindsKivReads =
    "Kiv чете: свой тест (TOML, .toml), таблица CSV (колони ляво, дясно, обяснение, картина), "
    "въпрос за свързване в GIFT, банка въпроси Moodle XML (<quiz>) и въпрос на QTI 2.1 или 2.2 "
    "(<assessmentItem> с matchInteraction).";

namespace {

bool is_bare_key_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// The first line that is neither blank nor, when `comment` is given, a
// comment.
std::string_view first_line(std::string_view text, std::string_view comment) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = trim(text.substr(start, end - start));
        if (!line.empty() && (comment.empty() || line.substr(0, comment.size()) != comment)) {
            return line;
        }
        start = end + 1;
    }
    return {};
}

// "[table]", "[[array]]" or "key = value" with a bare or dotted key, the way
// every Kiv test file starts.
bool looks_like_toml(std::string_view line) {
    if (line.substr(0, 1) == "[") {
        for (const std::string_view marker : {"[html]", "[moodle]", "[plain]", "[markdown]"}) {
            if (line.substr(0, marker.size()) == marker) {
                return false;
            }
        }
        const auto close = line.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        std::string_view rest = line.substr(close + 1);
        if (rest.substr(0, 1) == "]") {
            rest.remove_prefix(1);
        }
        rest = trim(rest);
        return rest.empty() || rest.front() == '#';
    }
    std::size_t i = 0;
    while (i < line.size() && (is_bare_key_char(line[i]) || line[i] == '.')) {
        ++i;
    }
    if (i == 0) {
        return false;
    }
    const std::string_view rest = trim(line.substr(i));
    if (rest.size() < 2 || rest.front() != '=') {
        return false;
    }
    const char value = trim(rest.substr(1)).empty() ? '\0' : trim(rest.substr(1)).front();
    return value == '"' || value == '\'' || value == '[' || value == '{' || value == '-' ||
           value == '+' || std::isdigit(static_cast<unsigned char>(value)) || value == 't' ||
           value == 'f' || value == 'i' || value == 'n';
}

bool looks_like_gift(std::string_view text) {
    const std::string_view line = first_line(text, "");
    if (line.substr(0, 2) == "//" || line.substr(0, 2) == "::" ||
        line.substr(0, 10) == "$CATEGORY:") {
        return true;
    }
    for (const std::string_view marker : {"[html]", "[moodle]", "[plain]", "[markdown]"}) {
        if (line.substr(0, marker.size()) == marker) {
            return true;
        }
    }
    // An answer block: '{' then, after blanks, one of = ~ # T F or a "->".
    for (std::size_t at = text.find('{'); at != std::string_view::npos;) {
        if (at > 0 && text[at - 1] == '\\') {
            at = text.find('{', at + 1);
            continue;
        }
        const auto close = text.find('}', at);
        if (close == std::string_view::npos) {
            return false;
        }
        const std::string_view block = trim(text.substr(at + 1, close - at - 1));
        if (!block.empty() && (block.front() == '=' || block.front() == '~') &&
            block.find("->") != std::string_view::npos) {
            return true;
        }
        if (!block.empty() && block.front() == '~') {
            return true;
        }
        at = text.find('{', close);
    }
    return false;
}

bool has_separator_in_first_row(std::string_view text) {
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '\r' || c == '\n') {
                return false;
            }
            if (c == ',' || c == ';' || c == '\t') {
                return true;
            }
        }
    }
    return false;
}

bool has_extension(std::string_view file_name, std::string_view extension) {
    if (file_name.size() < extension.size()) {
        return false;
    }
    return lower_case(file_name.substr(file_name.size() - extension.size())) == extension;
}

} // namespace

FileKind detect_text_kind(std::string_view file_name, std::string_view bytes) {
    // UTF-16: XML says its encoding itself; anything else is most likely a
    // spreadsheet's "Unicode text", which the CSV reader asks to save again
    // as UTF-8.
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        const bool xml = bytes.substr(2, 2) == std::string_view("<\0", 2) ||
                         bytes.substr(2, 2) == std::string_view("\0<", 2);
        return xml ? FileKind::Xml : FileKind::Csv;
    }
    std::string_view text = without_bom(bytes);
    const std::string_view start = trim(text.substr(0, 4096));
    if (start.substr(0, 1) == "<") {
        return FileKind::Xml;
    }
    if (looks_like_toml(first_line(text, "#"))) {
        return FileKind::KivToml;
    }
    if (looks_like_gift(text)) {
        return FileKind::Gift;
    }
    if (has_separator_in_first_row(text) || has_extension(file_name, ".csv")) {
        return FileKind::Csv;
    }
    if (has_extension(file_name, ".gift")) {
        return FileKind::Gift;
    }
    if (has_extension(file_name, ".toml")) {
        return FileKind::KivToml;
    }
    return FileKind::Unknown;
}

FileKind xml_file_kind(const XmlNode& root) {
    if (root.name == "quiz") {
        return FileKind::MoodleXml;
    }
    if (root.name == "assessmentItem" &&
        (root.namespace_uri == kQti21Namespace || root.namespace_uri == kQti22Namespace)) {
        return FileKind::Qti;
    }
    return FileKind::Unknown;
}

FileKind detect_file_kind(std::string_view file_name, std::string_view bytes) {
    const FileKind kind = detect_text_kind(file_name, bytes);
    if (kind != FileKind::Xml) {
        return kind;
    }
    const XmlDocument document = parse_xml(bytes);
    return document.root ? xml_file_kind(*document.root) : FileKind::Xml;
}

std::string_view file_kind_name(FileKind kind) {
    switch (kind) {
    case FileKind::KivToml:
        return "тест на Kiv (TOML)";
    case FileKind::Csv:
        return "таблица CSV";
    case FileKind::Gift:
        return "GIFT";
    case FileKind::MoodleXml:
        return "Moodle XML";
    case FileKind::Qti:
        return "QTI 2.x";
    case FileKind::Xml:
        return "XML";
    case FileKind::Unknown:
        break;
    }
    return "неизвестен";
}

} // namespace kiv::content::files
