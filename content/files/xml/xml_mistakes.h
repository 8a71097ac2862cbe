#pragma once

#include "content/files/xml/xml_reader.h"

#include <optional>
#include <string_view>

// What is wrong with a file the platform's XML parser refused, told the same
// way in both programs: libxml2 and XmlLite have words and places of their
// own, so the sentence comes from the text itself, and the parser's fault
// only chooses a sentence when the text shows nothing.
namespace kiv::content::files {

// The first mistake in the text, or the fault's sentence at the parser's
// place when the text shows none.
XmlError explain_xml_error(std::string_view bytes, XmlFault fault, SourcePosition parser_place);

// The first mistake in a text the parser accepted, if any.
std::optional<XmlError> xml_mistake(std::string_view bytes);

} // namespace kiv::content::files
