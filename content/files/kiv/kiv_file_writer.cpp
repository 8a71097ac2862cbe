// A test as Kiv's own file: what a teacher would write, the store last.
#include "content/files/kiv/kiv_file.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace kiv::content::files {
namespace {

void escape_into(std::string& out, char c) {
    switch (c) {
    case '"':
        out += "\\\"";
        break;
    case '\\':
        out += "\\\\";
        break;
    case '\t':
        out += "\\t";
        break;
    case '\r':
        out += "\\r";
        break;
    case '\n':
        out += "\\n";
        break;
    default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
            out += code;
        } else {
            out += c;
        }
    }
}

// A basic string: every character kept, the ones TOML cannot hold raw
// escaped.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text)
        escape_into(out, c);
    return out + '"';
}

// Text with line ends as a multi-line string, one line of the file per line
// of the text, as a teacher writes it: a CR LF line end is written as a plain
// line end too, since both programs show either as a line. A CR on its own is
// kept as \r.
std::string multi_line(const std::string& text) {
    if (text.find('\n') == std::string::npos)
        return quoted(text);
    std::string out = "\"\"\"\n"; // the line end after the quotes is not part of the text
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n')
            out += '\n';
        else
            escape_into(out, c);
    }
    return out + "\"\"\"";
}

// A list on one line when it is short, else as many entries a line as fit.
std::string list(const std::vector<std::string>& entries, const char* indent) {
    constexpr std::size_t width = 96;
    std::vector<std::string> items;
    items.reserve(entries.size());
    std::size_t total = 2;
    for (const auto& entry : entries) {
        items.push_back(quoted(entry));
        total += items.back().size() + 2;
    }
    if (total + std::char_traits<char>::length(indent) <= width) {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i)
            out += (i == 0 ? "" : ", ") + items[i];
        return out + "]";
    }
    const std::string inner = std::string(indent) + "    ";
    std::string out = "[\n";
    std::string line;
    for (const auto& item : items) {
        if (!line.empty() && inner.size() + line.size() + item.size() + 2 > width) {
            out += inner + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + item + ",";
    }
    if (!line.empty())
        out += inner + line + "\n";
    return out + indent + "]";
}

// [layout], only when the lists stand elsewhere than they usually do.
void write_layout(std::string& out, const AuthoredLayout& l) {
    const AuthoredLayout standard;
    if (l.window_width == standard.window_width && l.left_list_left == standard.left_list_left &&
        l.left_list_width == standard.left_list_width &&
        l.right_list_left == standard.right_list_left &&
        l.right_list_width == standard.right_list_width)
        return;
    out += "\n[layout]\n";
    out += "window_width = " + std::to_string(l.window_width) + "\n";
    out += "left_list_left = " + std::to_string(l.left_list_left) + "\n";
    out += "left_list_width = " + std::to_string(l.left_list_width) + "\n";
    out += "right_list_left = " + std::to_string(l.right_list_left) + "\n";
    out += "right_list_width = " + std::to_string(l.right_list_width) + "\n";
}

const char* order_name(PhraseOrder order) {
    switch (order) {
    case PhraseOrder::Numbers:
        return "\"numbers\"";
    case PhraseOrder::AsWritten:
        return "\"as-written\"";
    case PhraseOrder::Alphabet:
        break;
    }
    return "\"alphabet\"";
}

// [order], only when a list is not sorted by the alphabet.
void write_order(std::string& out, const std::array<PhraseOrder, 2>& order) {
    if (order[0] == PhraseOrder::Alphabet && order[1] == PhraseOrder::Alphabet)
        return;
    out += "\n[order]\n";
    out += std::string("left = ") + order_name(order[0]) + "\n";
    out += std::string("right = ") + order_name(order[1]) + "\n";
}

void write_pairs(std::string& out, const std::vector<AuthoredPair>& pairs) {
    for (const auto& pair : pairs) {
        out += "\n[[pair]]\n";
        out += "left = " + quoted(pair.left) + "\n";
        out += "right = " + quoted(pair.right) + "\n";
        if (!pair.explanation.empty())
            out += "explanation = " + list(pair.explanation, "") + "\n";
        if (!pair.picture.empty())
            out += "picture = " + quoted(pair.picture) + "\n";
    }
}

// [store], only with what an old test file kept beside its pairs.
void write_store(std::string& out, const AuthoredStore& s) {
    std::string store;
    if (s.address)
        store += "address = " + quoted(*s.address) + "\n";
    if (s.explanation_header)
        store += "explanation_header = " + quoted(*s.explanation_header) + "\n";
    if (s.explanation_flags)
        store += "explanation_flags = " + list(*s.explanation_flags, "") + "\n";
    if (!s.explanations_after_pairs.empty()) {
        store += "explanations_after_pairs = [\n";
        for (const auto& lines : s.explanations_after_pairs)
            store += "    " + list(lines, "    ") + ",\n";
        store += "]\n";
    }
    if (s.picture_header)
        store += "picture_header = " + quoted(*s.picture_header) + "\n";
    if (s.picture_flags)
        store += "picture_flags = " + list(*s.picture_flags, "") + "\n";
    if (!s.pictures_after_pairs.empty())
        store += "pictures_after_pairs = " + list(s.pictures_after_pairs, "") + "\n";
    if (!store.empty())
        out += "\n[store]\n" + store;
}

void write_results(std::string& out, const std::optional<AuthoredResults>& results) {
    if (!results)
        return;
    out += "\n[results]\n";
    out += "folder = " + quoted(results->folder) + "\n";
    if (results->pass_percent)
        out += "pass_percent = " + std::to_string(*results->pass_percent) + "\n";
    out += results->ask_class ? "ask = [\"name\", \"class\"]\n" : "ask = [\"name\"]\n";
}

} // namespace

std::string write_kiv_file(const AuthoredTest& test) {
    std::string out;
    out += "title = " + quoted(test.title) + "\n";
    out += "instruction = " + multi_line(test.instruction) + "\n";

    // Phrases without partner are keys of the top table, so they stand
    // before the first table header.
    auto phrase_list = [](const std::vector<AuthoredPhrase>& ps) {
        std::vector<std::string> texts;
        texts.reserve(ps.size());
        for (const auto& p : ps)
            texts.push_back(p.text);
        return list(texts, "");
    };
    if (!test.left_only.empty())
        out += "left_only = " + phrase_list(test.left_only) + "\n";
    if (!test.right_only.empty())
        out += "right_only = " + phrase_list(test.right_only) + "\n";

    write_layout(out, test.layout);
    write_order(out, test.order);
    write_pairs(out, test.pairs);
    write_store(out, test.store);
    write_results(out, test.results);
    return out;
}

} // namespace kiv::content::files
