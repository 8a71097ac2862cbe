// XML parsing in the Windows program with XmlLite, the parser every Windows
// since Vista carries. MinGW has its header but no import library, so
// CreateXmlReader is looked up in xmllite.dll from the system folder at run
// time; kiv.exe keeps importing system DLLs only. Document type declarations
// are prohibited (the reader fails on one instead of reading it), and the
// element depth is capped by the reader as well as by the tree built above it.
#include "content/files/limits.h"
#include "content/files/xml/xml_reader.h"
#include "platform/com_ptr.h"
#include "platform/utf16.h"

#include <objbase.h>
#include <shlwapi.h>
#include <string>
#include <windows.h>
#include <xmllite.h>

namespace kiv::content::files {

namespace {

using CreateXmlReaderFunction = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

CreateXmlReaderFunction create_xml_reader() {
    // Loaded once and kept: the DLL stays mapped for the life of the program.
    static const CreateXmlReaderFunction function = [] {
        HMODULE library = LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library == nullptr) {
            return CreateXmlReaderFunction{};
        }
        return reinterpret_cast<CreateXmlReaderFunction>(
            reinterpret_cast<void*>(GetProcAddress(library, "CreateXmlReader")));
    }();
    return function;
}

std::string narrow(const WCHAR* text, UINT length) {
    if (text == nullptr || length == 0)
        return {};
    return platform::narrow(std::wstring_view(text, length));
}

SourcePosition position_of(IXmlReader& reader) {
    UINT line = 0;
    UINT column = 0;
    reader.GetLineNumber(&line);
    reader.GetLinePosition(&column);
    return {static_cast<int>(line), static_cast<int>(column)};
}

std::string local_name(IXmlReader& reader) {
    const WCHAR* name = nullptr;
    UINT length = 0;
    reader.GetLocalName(&name, &length);
    return narrow(name, length);
}

std::string namespace_uri(IXmlReader& reader) {
    const WCHAR* uri = nullptr;
    UINT length = 0;
    reader.GetNamespaceUri(&uri, &length);
    return narrow(uri, length);
}

std::string value(IXmlReader& reader) {
    const WCHAR* text = nullptr;
    UINT length = 0;
    reader.GetValue(&text, &length);
    return narrow(text, length);
}

std::vector<XmlAttribute> attributes(IXmlReader& reader) {
    std::vector<XmlAttribute> found;
    for (HRESULT result = reader.MoveToFirstAttribute(); result == S_OK;
         result = reader.MoveToNextAttribute()) {
        if (namespace_uri(reader) == "http://www.w3.org/2000/xmlns/") {
            continue; // a namespace declaration
        }
        found.push_back({local_name(reader), value(reader)});
    }
    reader.MoveToElement();
    return found;
}

XmlFault fault_of(unsigned long result) {
    switch (result) {
    case WC_E_ELEMENTMATCH:
        return XmlFault::EndTagMismatch;
    case MX_E_INPUTEND:
    case WC_E_GREATERTHAN:
    case WC_E_COMMENT:
    case WC_E_CDSECT:
    case WC_E_CDSECTEND:
    case WC_E_PI:
        return XmlFault::NotClosed;
    case WC_E_SEMICOLON:
    case WC_E_UNDECLAREDENTITY:
        return XmlFault::Ampersand;
    case WC_E_LESSTHAN:
    case WC_E_NAME:
    case WC_E_NAMECHARACTER:
        return XmlFault::LessThan;
    case WC_E_QUOTE:
    case WC_E_EQUAL:
        return XmlFault::AttributeQuotes;
    case WC_E_MOREDATA:
    case WC_E_ROOTELEMENT:
        return XmlFault::AfterRoot;
    case WC_E_XMLCHARACTER:
        return XmlFault::InvalidCharacter;
    default:
        return XmlFault::Other;
    }
}

std::optional<XmlError> parser_error(HRESULT result, SourcePosition where) {
    if (static_cast<unsigned long>(result) == static_cast<unsigned long>(WC_E_DTDPROHIBITED)) {
        return XmlError{where, std::string(kXmlDoctypeRefused)};
    }
    // The sentence is told from the text (explain_xml_error), as for
    // libxml2's codes.
    return XmlError{where, {}, fault_of(static_cast<unsigned long>(result))};
}

} // namespace

std::optional<XmlError> read_xml_events(std::string_view bytes, XmlEventSink& sink) {
    const CreateXmlReaderFunction create = create_xml_reader();
    if (create == nullptr) {
        return XmlError{{}, "Windows няма XmlLite (xmllite.dll), а без него Kiv не чете XML."};
    }
    platform::ComPtr<IXmlReader> reader;
    if (FAILED(create(__uuidof(IXmlReader), reader.put_void(), nullptr))) {
        return XmlError{{}, "XmlLite не можа да започне четенето на XML."};
    }
    platform::ComPtr<IStream> stream;
    *stream.put() = SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                                      static_cast<UINT>(bytes.size()));
    if (stream.get() == nullptr ||
        FAILED(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit)) ||
        FAILED(reader->SetProperty(XmlReaderProperty_MaxElementDepth, limits::xml_depth + 1)) ||
        FAILED(reader->SetInput(stream.get()))) {
        return XmlError{{}, "XmlLite не можа да започне четенето на XML."};
    }
    XmlNodeType type = XmlNodeType_None;
    HRESULT result = S_OK;
    // Every node takes at least one character of the file, so a reader that
    // keeps answering beyond that is not moving on: Wine's XmlLite answers
    // S_OK for ever to a file that ends inside a comment.
    std::size_t reads_left = bytes.size() + 16;
    while ((result = reader->Read(&type)) == S_OK) {
        if (reads_left-- == 0) {
            return XmlError{position_of(*reader.get()), {}, XmlFault::NotClosed};
        }
        switch (type) {
        case XmlNodeType_Element: {
            SourcePosition where = position_of(*reader.get());
            // XmlLite stands on the element's name; the element starts at '<'.
            if (where.column > 1) {
                --where.column;
            }
            const bool empty = reader->IsEmptyElement() != FALSE;
            const std::string name = local_name(*reader.get());
            const std::string uri = namespace_uri(*reader.get());
            if (!sink.start_element(name, uri, attributes(*reader.get()), where)) {
                return std::nullopt;
            }
            if (empty) {
                sink.end_element();
            }
            break;
        }
        case XmlNodeType_EndElement:
            sink.end_element();
            break;
        case XmlNodeType_Text:
        case XmlNodeType_CDATA:
        case XmlNodeType_Whitespace:
            if (!sink.text(value(*reader.get()), position_of(*reader.get()))) {
                return std::nullopt;
            }
            break;
        case XmlNodeType_DocumentType:
            return XmlError{position_of(*reader.get()), std::string(kXmlDoctypeRefused)};
        default:
            break;
        }
    }
    if (FAILED(result)) {
        return parser_error(result, position_of(*reader.get()));
    }
    return std::nullopt;
}

} // namespace kiv::content::files
