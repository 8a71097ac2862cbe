#pragma once

#include "content/files/authored_test.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// XML as the XML formats need it: a small tree of elements and text with the
// place of every element. The parsing is the platform's own (libxml2 on
// Linux, XmlLite on Windows), behind read_xml_events; documents with a
// document type declaration are refused, so no DTD is read and no entity of
// the file's own is ever expanded.
namespace kiv::content::files {

struct XmlAttribute {
    std::string name; // local name
    std::string value;
};

struct XmlNode {
    // An element, or a piece of text (character data and CDATA alike).
    bool is_text = false;
    std::string name; // local name of an element
    std::string namespace_uri;
    std::string text; // the characters of a text node
    std::vector<XmlAttribute> attributes;
    std::vector<XmlNode> children;
    SourcePosition where;

    const std::string* attribute(std::string_view local_name) const;
    // The first child element with this local name, in any namespace.
    const XmlNode* child(std::string_view local_name) const;
    std::vector<const XmlNode*> children_named(std::string_view local_name) const;
    // Every character of the text below, in document order.
    std::string text_content() const;
};

// Every element below node with this local name, in document order, added to found.
void find_all(const XmlNode& node, std::string_view local_name, std::vector<const XmlNode*>& found);

// The kinds of fault in a file's XML that both parsers tell apart, each
// mapped from its own codes; the sentence comes from one place
// (xml_mistakes.h).
enum class XmlFault {
    Other,
    NotClosed,        // an element, a tag, a comment or a section runs to the end
    EndTagMismatch,   // </b> where </a> was open
    Ampersand,        // & that starts no known reference
    LessThan,         // < that starts no tag
    AttributeQuotes,  // an attribute value without quotes
    AfterRoot,        // something after the last end tag
    InvalidCharacter, // a character XML does not allow
};

struct XmlError {
    SourcePosition where;
    std::string message; // Bulgarian, with how to mend it
    // Set by the parser for a file that is not well-formed: the message is
    // then told from the text (explain_xml_error).
    std::optional<XmlFault> fault = std::nullopt;
};

struct XmlDocument {
    std::optional<XmlNode> root;
    std::optional<XmlError> error;
};

// The tree of a document, or the first error. Size, depth and node count
// are limited (limits::file_bytes, limits::xml_depth, limits::xml_nodes).
XmlDocument parse_xml(std::string_view bytes);

// What a platform parser reports, in document order. A false return stops
// the parsing: the receiver has an error of its own.
class XmlEventSink {
public:
    virtual ~XmlEventSink() = default;
    virtual bool start_element(std::string_view local_name, std::string_view namespace_uri,
                               std::vector<XmlAttribute> attributes, SourcePosition where) = 0;
    virtual void end_element() = 0;
    virtual bool text(std::string_view characters, SourcePosition where) = 0;
};

// Implemented once per platform: parses bytes, refusing any document type
// declaration, reading nothing but the bytes, and reports to the sink. The
// parser's error, if any; none when the sink stopped it.
std::optional<XmlError> read_xml_events(std::string_view bytes, XmlEventSink& sink);

// The sentence for a refused document type declaration, the same on every
// platform.
inline constexpr std::string_view kXmlDoctypeRefused =
    "Файлът има декларация на тип на документа (<!DOCTYPE ...>). Kiv не чете DTD и "
    "декларирани в него знаци (entities), защото чрез тях файл може да вмъкне чужди "
    "файлове или да се разрасне неимоверно. Изтрийте декларацията; тестовете на Moodle и "
    "QTI нямат нужда от нея.";

} // namespace kiv::content::files
