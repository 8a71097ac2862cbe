/*
 * Turns a file's bytes into an XmlNode tree, or into the first error worded for the reader.
 * parse_xml refuses oversized and blank files first, then runs a cheap pre-scan
 * (too_many_for_the_parsers) that counts attributes, namespace declarations and references before
 * any parser sees the bytes. read_xml_events then feeds a TreeBuilder, which keeps a stack of
 * pointers to open nodes, limits depth and node count, and merges text that arrives in pieces.
 * Parser faults are re-explained by explain_xml_error, and accepted files are checked again by
 * xml_mistake. finish then gives the builder's refusal first, then the parser's error, then a
 * missing root.
 */
#include "content/files/xml/xml_reader.h"

#include "content/files/limits.h"
#include "content/files/text_checks.h"
#include "content/files/xml/xml_mistakes.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kiv::content::files {

// Returns the first attribute with this local name; namespaces are not compared. The pointer
// refers into this node's vector and stays valid while the node is unchanged.
const std::string* XmlNode::attribute(std::string_view local_name) const {
    for (const auto& attribute : attributes) {
        if (attribute.name == local_name) {
            return &attribute.value;
        }
    }
    return nullptr;
}

// Text children are skipped, and only direct children are searched.
const XmlNode* XmlNode::child(std::string_view local_name) const {
    for (const auto& node : children) {
        if (!node.is_text && node.name == local_name) {
            return &node;
        }
    }
    return nullptr;
}

std::vector<const XmlNode*> XmlNode::children_named(std::string_view local_name) const {
    std::vector<const XmlNode*> found;
    for (const auto& node : children) {
        if (!node.is_text && node.name == local_name) {
            found.push_back(&node);
        }
    }
    return found;
}

namespace {

// The recursion is as deep as the tree, which start_element keeps within limits::xml_depth.
void append_text(const XmlNode& node, std::string& text) {
    if (node.is_text) {
        text += node.text;
        return;
    }
    for (const auto& child : node.children) {
        append_text(child, text);
    }
}

// Builds the tree, counting depth and nodes before each is stored.
class TreeBuilder final : public XmlEventSink {
public:
    bool start_element(std::string_view local_name, std::string_view namespace_uri,
                       std::vector<XmlAttribute> attributes, SourcePosition where) override {
        // m_open.size() is the depth of the element about to open, with the root at 0. With
        // xml_depth of 3, root, child and grandchild are taken and a fourth level is refused.
        if (m_open.size() >= limits::xml_depth) {
            return fail(where, "Елементите са вложени на повече от " +
                                   std::to_string(limits::xml_depth) +
                                   " нива. Тестът няма нужда от толкова; опростете файла.");
        }
        // Counted only after the depth test, so a refused element does not add to the count.
        if (!count_node(where)) {
            return false;
        }
        XmlNode node;
        node.name = local_name;
        node.namespace_uri = namespace_uri;
        node.attributes = std::move(attributes);
        node.where = where;
        // An empty stack with a root already stored means a second top-level element.
        if (m_open.empty()) {
            if (m_root) {
                return fail(where, "Файлът има повече от един коренов елемент. Оставете един.");
            }
            m_root = std::move(node);
            // m_root stays in place until finish, so this pointer into the optional remains valid
            // while parsing.
            m_open.push_back(&*m_root);
        } else {
            m_open.back()->children.push_back(std::move(node));
            // Only the innermost open node's children vector grows, so a reallocation moves only
            // closed siblings, which m_open no longer holds; the pointers to ancestors are not
            // touched.
            m_open.push_back(&m_open.back()->children.back());
        }
        return true;
    }

    void end_element() override {
        if (!m_open.empty()) {
            m_open.pop_back();
        }
    }

    bool text(std::string_view characters, SourcePosition where) override {
        if (m_open.empty()) {
            // Text outside any element is dropped before it is counted.
            return true; // white space around the root
        }
        auto& children = m_open.back()->children;
        // A parser may hand one run of text over in pieces.
        if (!children.empty() && children.back().is_text) {
            // Pieces merged this way count as one node and keep the position of the first piece.
            children.back().text += characters;
            return true;
        }
        if (!count_node(where)) {
            return false;
        }
        XmlNode node;
        node.is_text = true;
        node.text = characters;
        node.where = where;
        children.push_back(std::move(node));
        return true;
    }

    // The tree was refused (too deep, too many nodes): its error is the
    // one told, whatever else the file holds.
    bool refused() const { return m_error.has_value(); }

    // Errors are told in order of precedence: the builder's own refusal, then the parser's error,
    // then a document with no element at all.
    XmlDocument finish(std::optional<XmlError> parser_error) {
        XmlDocument document;
        if (m_error) {
            document.error = std::move(m_error);
        } else if (parser_error) {
            document.error = std::move(parser_error);
        } else if (!m_root) {
            document.error = XmlError{{},
                                      "Във файла няма XML елемент. Проверете дали това е "
                                      "правилният файл."};
        } else {
            document.root = std::move(m_root);
        }
        return document;
    }

private:
    bool count_node(SourcePosition where) {
        // Elements and text nodes share one count; with a limit of N, the node that would be
        // number N+1 is refused.
        if (++m_nodes > limits::xml_nodes) {
            return fail(where, "Файлът има повече от " + std::to_string(limits::xml_nodes) +
                                   " елемента и текста. Разделете теста на няколко файла.");
        }
        return true;
    }

    // Returns false so that the sink's return stops the parser, which then reports nothing of its
    // own (see XmlEventSink).
    bool fail(SourcePosition where, std::string message) {
        m_error = XmlError{where, std::move(message)};
        return false;
    }

    std::optional<XmlNode> m_root;
    // Pointers into m_root's tree, from the root to the innermost open element.
    std::vector<XmlNode*> m_open;
    std::size_t m_nodes = 0;
    std::optional<XmlError> m_error;
};

// Counts the attributes of the start tag at `at`, and the namespace
// declarations among them into `declarations`; `end` is left on its '>' (or
// at the end of the bytes).
std::optional<XmlError> count_start_tag(std::string_view bytes, std::size_t at,
                                        std::size_t& declarations, std::size_t& end) {
    // Walks from after '<' to the first '>' outside quotes. Each '=' outside quotes is one
    // attribute, and the word before it decides whether it declares a namespace. For <a
    // xmlns:q="u" b='x>y'> this counts two attributes and one declaration, and the quoted '>' does
    // not end the tag.
    std::size_t attributes = 0;
    char quote = 0;
    // The last word outside quotes: the name before a '='.
    std::size_t word_start = at;
    std::size_t word_end = at;
    bool in_word = false;
    for (end = at + 1; end < bytes.size() && (quote != 0 || bytes[end] != '>'); ++end) {
        const char c = bytes[end];
        if (quote != 0) {
            // A quote ends only at the same character, so "it's" inside double quotes stays open.
            quote = c == quote ? 0 : quote;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            in_word = false;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            in_word = false;
        } else if (c == '=') {
            ++attributes;
            // word_end is not moved by spaces, so a name written "xmlns = ..." is still
            // recognised.
            const std::string_view name = bytes.substr(word_start, word_end - word_start);
            if (name == "xmlns" || name.starts_with("xmlns:"))
                ++declarations;
            in_word = false;
        } else {
            if (!in_word)
                word_start = end;
            in_word = true;
            word_end = end + 1;
        }
        // Checked inside the loop, so a huge tag is refused as soon as the limit is passed. The
        // attribute count is per tag, but declarations add up across the whole document.
        if (attributes > limits::xml_attributes)
            return XmlError{position_at(bytes, at),
                            "Елементът има повече от " + std::to_string(limits::xml_attributes) +
                                " атрибута. Тестът няма нужда от толкова; махнете "
                                "излишните или изнесете файла отново."};
        if (declarations > limits::xml_namespace_declarations)
            return XmlError{position_at(bytes, at),
                            "Файлът обявява повече от " +
                                std::to_string(limits::xml_namespace_declarations) +
                                " пространства от имена (xmlns) до този елемент. Тестът "
                                "няма нужда от толкова; махнете излишните или изнесете "
                                "файла отново."};
    }
    return std::nullopt;
}

// The references in the text from `from` to `to`, each written with '&'.
std::optional<XmlError> count_references(std::string_view bytes, std::size_t from, std::size_t to) {
    // Every '&' counts, valid or not; exactly xml_references_in_a_text of them still pass.
    const std::string_view text = bytes.substr(from, to - from);
    if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '&')) <=
        limits::xml_references_in_a_text)
        return std::nullopt;
    return XmlError{position_at(bytes, from),
                    "Текстът, който започва тук, има повече от " +
                        std::to_string(limits::xml_references_in_a_text) +
                        " знака, написани с „&“ (като &amp; или &lt;). Текстът на "
                        "един въпрос няма нужда от толкова; съкратете го или "
                        "изнесете файла отново."};
}

// Counts what the parsers are slow to take, or fall over, in great numbers,
// before either sees a byte: the attributes of each element, the namespace
// declarations of the whole document and the references in one text.
// Comments, CDATA sections, processing instructions and end tags are stepped
// over; a '=' outside quotes inside a start tag is one attribute. Wrong XML
// is left to the parser to explain.
std::optional<XmlError> too_many_for_the_parsers(std::string_view bytes) {
    // Shared by all start tags, so the limit on namespace declarations applies to the document,
    // not to one element.
    std::size_t declarations = 0;
    // If there is no '<', find gives npos, which is larger than any size, so the loop does not
    // run.
    std::size_t at = bytes.find('<');
    auto skip_to = [&](std::string_view end, std::size_t from) {
        const std::size_t found = bytes.find(end, from);
        // Anything left unterminated runs to the end of the bytes, so the scan ends instead of
        // failing.
        return found == std::string_view::npos ? bytes.size() : found + end.size();
    };
    while (at < bytes.size()) {
        const std::string_view rest = bytes.substr(at);
        std::size_t next = at + 1;
        if (rest.starts_with("<!--")) {
            next = skip_to("-->", at + 4);
        } else if (rest.starts_with("<![CDATA[")) {
            next = skip_to("]]>", at + 9);
        } else if (rest.starts_with("<?")) {
            next = skip_to("?>", at + 2);
        } else if (rest.starts_with("</") || rest.starts_with("<!")) {
            next = skip_to(">", at + 2);
        } else {
            std::size_t end = at;
            if (auto error = count_start_tag(bytes, at, declarations, end))
                return error;
            // For a tag whose '>' is missing, end is the size of the bytes, and the test at the
            // next line keeps at from passing the end.
            next = end + 1;
        }
        at = next < bytes.size() ? bytes.find('<', next) : bytes.size();
        if (at == std::string_view::npos)
            at = bytes.size();
        // Only the text between one construct and the next '<' is counted, so '&' inside comments,
        // CDATA or attribute values is not counted here.
        if (next < at)
            if (auto error = count_references(bytes, next, at))
                return error;
    }
    return std::nullopt;
}

} // namespace

std::string XmlNode::text_content() const {
    std::string all;
    append_text(*this, all);
    return all;
}

// Only descendants are searched, in pre-order, so a match is listed before matches inside it; node
// itself is never added.
void find_all(const XmlNode& node, std::string_view local_name,
              std::vector<const XmlNode*>& found) {
    for (const auto& child : node.children) {
        if (child.is_text)
            continue;
        if (child.name == local_name)
            found.push_back(&child);
        find_all(child, local_name, found);
    }
}

XmlDocument parse_xml(std::string_view bytes) {
    // The size is checked before anything else so that no scan or parse touches an oversized file.
    if (bytes.size() > limits::file_bytes) {
        XmlDocument document;
        document.error = XmlError{{},
                                  "Файлът има " + std::to_string(bytes.size()) +
                                      " байта, а Kiv чете тестове до " +
                                      std::to_string(limits::file_bytes / (1024 * 1024)) +
                                      " MiB. Разделете теста на няколко файла."};
        return document;
    }
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        XmlDocument document;
        document.error = XmlError{{}, "Файлът е празен. Изберете файла с теста."};
        return document;
    }
    // Runs before the platform parser so that inputs it handles slowly or badly are refused first.
    if (auto error = too_many_for_the_parsers(bytes)) {
        XmlDocument document;
        document.error = std::move(error);
        return document;
    }
    TreeBuilder builder;
    auto parser_error = read_xml_events(bytes, builder);
    // Only well-formedness faults are reworded; an error without a fault, such as a refused
    // document type declaration, keeps its own message.
    if (parser_error && parser_error->fault)
        parser_error = explain_xml_error(bytes, *parser_error->fault, parser_error->where);
    else if (!parser_error && !builder.refused())
        // A parser more lenient than XML (Wine's XmlLite reads a bare "&")
        // must not let a file through that the other program refuses.
        parser_error = xml_mistake(bytes);
    return builder.finish(std::move(parser_error));
}

} // namespace kiv::content::files
