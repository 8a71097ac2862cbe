#pragma once

#include "content/files/xml/xml_reader.h"

#include <string_view>

namespace kiv::content::files {

// The kinds of file Kiv reads a test from.
enum class FileKind {
    KivToml,   // Kiv's own test file
    Csv,       // a spreadsheet's rows
    Gift,      // Moodle's GIFT text
    MoodleXml, // Moodle XML, <quiz>
    Qti,       // QTI 2.1 or 2.2, <assessmentItem>
    Xml,       // XML, not yet told which of the two (see xml_file_kind)
    Unknown,
};

// The kind told by the content: XML by its start, Kiv's file by a first line
// that is a TOML table or key, GIFT by its question marks (a leading "//"
// comment, "::name::", "$CATEGORY:" or an answer block with "=", "~" or
// "->"), CSV by a separator in its first row. The name's extension decides
// only what the content leaves open: a ".csv" file without a separator is
// still read as CSV, to say what is missing.
FileKind detect_text_kind(std::string_view file_name, std::string_view bytes);

// MoodleXml or Qti by the root element, Unknown for any other.
FileKind xml_file_kind(const XmlNode& root);

// The kind fully told, parsing an XML file to see its root.
FileKind detect_file_kind(std::string_view file_name, std::string_view bytes);

// What a teacher calls the kind, for messages and `--check`.
std::string_view file_kind_name(FileKind kind);

// The sentence that lists the kinds Kiv reads.
extern const std::string_view kKindsKivReads;

} // namespace kiv::content::files
