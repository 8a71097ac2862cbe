// XML parsing with libxml2's SAX2 interface over the bytes in memory. No
// option that loads or substitutes anything is set (no XML_PARSE_NOENT, no
// XML_PARSE_DTDLOAD), the network is off, and the parser is stopped at a
// document type declaration before its internal subset is even read.
#include "content/files/import_text.h"
#include "content/files/xml/xml_reader.h"

#include <climits>
#include <cstring>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <string>
#include <string_view>

namespace kiv::content::files {

namespace {

// The column of the last markup placed, so that the next one on the same
// line is counted on from there rather than from the line's start: a line of
// a million elements costs its length once, not once per element.
struct PlacedMarkup {
    const xmlChar* base = nullptr;
    unsigned long consumed = 0;
    const xmlChar* at = nullptr;
    int line = 0;
    int column = 0;
};

struct ParseState {
    xmlParserCtxtPtr context = nullptr;
    PlacedMarkup placed;
    XmlEventSink* sink = nullptr;
    std::optional<XmlError> error;
    bool stopped = false;
    // The bytes could not be decoded in the encoding the file declares.
    bool not_in_declared_encoding = false;
};

std::string_view view(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

std::string_view view(const xmlChar* text, int length) {
    return std::string_view(reinterpret_cast<const char*>(text),
                            length > 0 ? static_cast<std::size_t>(length) : 0);
}

// Without entity substitution libxml2 hands "&amp;" in an attribute value
// over as "&#38;" (the other predefined and character references come
// decoded); a literal "&#38;" in the file reaches here as "&#38;#38;".
std::string attribute_value(std::string_view raw) {
    std::string value;
    value.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw.substr(i, 5) == "&#38;") {
            value.push_back('&');
            i += 4;
        } else {
            value.push_back(raw[i]);
        }
    }
    return value;
}

void stop(ParseState& state) {
    state.stopped = true;
    xmlStopParser(state.context);
}

// The parser stands just after an element's name and attributes (or a
// document type's name and identifiers); the markup starts at the '<' before
// it, which no attribute value may hold (a document type's system literal
// could, hence `second`: the character after that '<'). Its column is counted
// back to the start of its line; on a line longer than kLookBack the
// parser's own column, less the tag, stands in.
SourcePosition markup_start(ParseState& state, char second) {
    constexpr std::ptrdiff_t kLookBack = 16 * 1024;
    const xmlParserInputPtr input = state.context->input;
    const SourcePosition here{input->line, input->col};
    if (input->cur == nullptr || input->base == nullptr || input->cur <= input->base) {
        return here;
    }
    const xmlChar* start = input->cur;
    int line_breaks = 0;
    int tag_code_points = 0;
    while (start > input->base && input->cur - start < kLookBack &&
           !(*(start - 1) == '<' && (second == 0 || *start == second))) {
        --start;
        line_breaks += *start == '\n';
        tag_code_points += (*start & 0xC0) != 0x80;
    }
    if (start == input->base || input->cur - start >= kLookBack) {
        return {here.line, 0};
    }
    --start; // the '<'
    const int line = here.line - line_breaks;
    PlacedMarkup& placed = state.placed;
    if (placed.base == input->base && placed.consumed == input->consumed && placed.line == line &&
        placed.at != nullptr && placed.at <= start) {
        for (const xmlChar* p = placed.at; p < start; ++p) {
            placed.column += (*p & 0xC0) != 0x80;
        }
        placed.at = start;
        return {line, placed.column};
    }
    const xmlChar* line_start = start;
    int column = 1;
    while (line_start > input->base && *(line_start - 1) != '\n' &&
           start - line_start < kLookBack) {
        --line_start;
        column += (*line_start & 0xC0) != 0x80;
    }
    const bool at_document_start = line_start == input->base && input->consumed == 0;
    if ((line_start > input->base && *(line_start - 1) == '\n') || at_document_start) {
        placed = PlacedMarkup{input->base, input->consumed, start, line, column};
        return {line, column};
    }
    return {line, line_breaks == 0 ? here.column - tag_code_points - 1 : 0};
}

SourcePosition current(const ParseState& state) {
    return {state.context->input->line, state.context->input->col};
}

void on_start_element(void* context, const xmlChar* local_name, const xmlChar*,
                      const xmlChar* namespace_uri, int, const xmlChar**, int attribute_count, int,
                      const xmlChar** attributes) {
    auto& state = *static_cast<ParseState*>(context);
    if (state.stopped) {
        return;
    }
    std::vector<XmlAttribute> list;
    // Each attribute: local name, prefix, URI, value start, value end.
    for (int i = 0; i < attribute_count; ++i) {
        const xmlChar** attribute = attributes + 5 * i;
        const auto length = static_cast<int>(attribute[4] - attribute[3]);
        list.push_back(
            {std::string(view(attribute[0])), attribute_value(view(attribute[3], length))});
    }
    if (!state.sink->start_element(view(local_name), view(namespace_uri), std::move(list),
                                   markup_start(state, 0))) {
        stop(state);
    }
}

void on_end_element(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto& state = *static_cast<ParseState*>(context);
    if (!state.stopped) {
        state.sink->end_element();
    }
}

void on_characters(void* context, const xmlChar* characters, int length) {
    auto& state = *static_cast<ParseState*>(context);
    if (!state.stopped && !state.sink->text(view(characters, length), current(state))) {
        stop(state);
    }
}

void on_doctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto& state = *static_cast<ParseState*>(context);
    if (!state.stopped) {
        state.error = XmlError{markup_start(state, '!'), std::string(kXmlDoctypeRefused)};
        stop(state);
    }
}

// Never reached once a document type declaration stops the parser; here so
// that nothing could be declared even if one got through.
void on_entity_declaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*,
                           xmlChar*) {
    on_doctype(context, nullptr, nullptr, nullptr);
}

xmlEntityPtr on_get_entity(void*, const xmlChar*) {
    return nullptr;
}

XmlFault fault_of(int code) {
    switch (code) {
    case XML_ERR_TAG_NAME_MISMATCH:
        return XmlFault::EndTagMismatch;
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_GT_REQUIRED:
    case XML_ERR_LTSLASH_REQUIRED:
    case XML_ERR_COMMENT_NOT_FINISHED:
    case XML_ERR_CDATA_NOT_FINISHED:
    case XML_ERR_PI_NOT_FINISHED:
        return XmlFault::NotClosed;
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
    case XML_ERR_ENTITYREF_NO_NAME:
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
        return XmlFault::Ampersand;
    case XML_ERR_LT_IN_ATTRIBUTE:
    case XML_ERR_NAME_REQUIRED:
        return XmlFault::LessThan;
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
        return XmlFault::AttributeQuotes;
    case XML_ERR_DOCUMENT_END:
        return XmlFault::AfterRoot;
    case XML_ERR_INVALID_CHAR:
        return XmlFault::InvalidCharacter;
    default:
        return XmlFault::Other;
    }
}

void on_error(void* context, xmlErrorPtr error) {
    auto& state = *static_cast<ParseState*>(context);
    if (state.error || state.stopped || error == nullptr || error->level < XML_ERR_ERROR) {
        return;
    }
    // libxml2 reports bytes that are not UTF-8 under XML_ERR_INVALID_CHAR,
    // the code of a forbidden character too; only its message tells them apart.
    const bool not_utf8 = error->code == XML_ERR_INVALID_CHAR && error->message != nullptr &&
                          std::string_view(error->message).starts_with("Input is not proper UTF-8");
    if (not_utf8 || error->code == XML_ERR_INVALID_ENCODING ||
        error->code == XML_ERR_UNSUPPORTED_ENCODING) {
        state.not_in_declared_encoding = true;
    }
    // The sentence is told from the text (explain_xml_error); libxml2's
    // English words stay out of it.
    state.error = XmlError{{error->line, error->int2}, {}, fault_of(error->code)};
}

void ignore_generic(void*, const char*, ...) {}

void note_global_error(void* context, xmlErrorPtr error) {
    auto& state = *static_cast<ParseState*>(context);
    if (error != nullptr && (error->domain == XML_FROM_I18N || error->code == XML_IO_ENCODER)) {
        state.not_in_declared_encoding = true;
    }
}

// Some of libxml2's reports (an encoding the bytes do not hold, for one) are
// raised without the parser's context and would go to the process's stderr;
// the file's own error is told by the parser's handler, so for the length of
// a parse this thread's global handlers say nothing; a failed decoding is
// noted, so that the teacher is told of the encoding rather than of where the
// parser lost its way.
class QuietGlobalErrors {
public:
    explicit QuietGlobalErrors(ParseState& state)
        : m_generic(xmlGenericError), m_generic_context(xmlGenericErrorContext),
          m_structured(xmlStructuredError), m_structured_context(xmlStructuredErrorContext) {
        xmlSetGenericErrorFunc(nullptr, ignore_generic);
        xmlSetStructuredErrorFunc(&state, note_global_error);
    }
    ~QuietGlobalErrors() {
        xmlSetGenericErrorFunc(m_generic_context, m_generic);
        xmlSetStructuredErrorFunc(m_structured_context, m_structured);
    }
    QuietGlobalErrors(const QuietGlobalErrors&) = delete;
    QuietGlobalErrors& operator=(const QuietGlobalErrors&) = delete;

private:
    xmlGenericErrorFunc m_generic;
    void* m_generic_context;
    xmlStructuredErrorFunc m_structured;
    void* m_structured_context;
};

} // namespace

std::optional<XmlError> read_xml_events(std::string_view bytes, XmlEventSink& sink) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return XmlError{{}, "Файлът е твърде голям."};
    }
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = on_start_element;
    handler.endElementNs = on_end_element;
    handler.characters = on_characters;
    handler.cdataBlock = on_characters;
    handler.internalSubset = on_doctype;
    handler.externalSubset = on_doctype;
    handler.entityDecl = on_entity_declaration;
    handler.getEntity = on_get_entity;
    handler.getParameterEntity = on_get_entity;
    handler.serror = on_error;

    ParseState state;
    const QuietGlobalErrors quiet(state);
    xmlParserCtxtPtr context =
        xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
    if (context == nullptr) {
        return XmlError{{}, "Файлът не може да се прочете като XML (няма памет)."};
    }
    xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    state.context = context;
    state.sink = &sink;
    xmlSAXHandlerPtr own_handler = context->sax;
    context->sax = &handler;
    context->userData = &state;
    xmlParseDocument(context);
    const bool well_formed = context->wellFormed != 0;
    context->sax = own_handler;
    xmlFreeParserCtxt(context);

    if (state.not_in_declared_encoding && (state.error || !well_formed)) {
        return XmlError{state.error ? state.error->where : SourcePosition{},
                        "Байтовете на файла не са в кодирането, което той обявява "
                        "(encoding=\"…\" в първия ред; без него UTF-8). Запишете файла "
                        "отново в UTF-8 или поправете обявеното кодиране."};
    }
    if (state.error) {
        return state.error;
    }
    if (!well_formed && !state.stopped) {
        return XmlError{{}, {}, XmlFault::Other};
    }
    return std::nullopt;
}

} // namespace kiv::content::files
