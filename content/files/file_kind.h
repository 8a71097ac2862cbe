#pragma once

#include "content/files/read_result.h"
#include "content/files/xml/xml_reader.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kiv::content::files {

// The kinds of file Kiv reads a test from.
enum class FileKind {
    KivToml,    // Kiv's own test file
    Csv,        // a spreadsheet's rows
    Gift,       // Moodle's GIFT text
    MoodleXml,  // Moodle XML, <quiz>
    Qti,        // QTI 2.1 or 2.2, <assessmentItem>
    QtiPackage, // a content package (ZIP) of QTI items and their pictures
    Xml,        // XML, not yet told which of the two (see xml_file_kind)
    Unknown,
};

// Everything Kiv knows of one kind of file, so that a new kind is added to the
// table of kinds (file_kind.cpp) and nowhere else: the dispatcher, the
// messages, the usage text and the fuzz script all read it.
struct FileKindEntry {
    FileKind kind = FileKind::Unknown;
    // What a teacher calls it, for messages and `--check`.
    std::string_view name{};
    // How the sentence that lists the kinds Kiv reads names it.
    std::string_view listed_as{};
    // Its line in the usage text: a short name, then what the file holds.
    std::string_view usage_name{};
    std::string_view usage_text{};
    // The fuzz target of its reader: tests/fuzz/fuzz_<target>.cpp, the name
    // scripts/fuzz.sh takes.
    std::string_view fuzz_target{};
    // A file holds several questions, one of which --question chooses.
    bool has_questions = false;

    // How it is recognised. A text kind by its content, the kinds asked in
    // rising rank, a narrower look before a looser one (GIFT's question marks
    // before CSV's separators, which a GIFT comment may hold); then by the
    // extensions of the name, where the content left it open.
    bool (*looks_like)(std::string_view text) = nullptr;
    int content_rank = 0;
    std::array<std::string_view, 2> extensions{};
    // An XML kind by the root element of the parsed document.
    bool (*has_root)(const XmlNode& root) = nullptr;

    // Its reader: of the bytes for a text kind, of the document for XML.
    ReadResult (*read_text)(const std::string& file_name, std::string_view bytes,
                            const QuestionSelector& selector) = nullptr;
    ReadResult (*read_xml)(const std::string& file_name, const XmlNode& root,
                           const QuestionSelector& selector) = nullptr;
};

// Every kind Kiv reads, in the order a teacher is told them.
std::span<const FileKindEntry> file_kinds();
// The entry of a kind; nothing for Xml and Unknown.
const FileKindEntry* file_kind_entry(FileKind kind);

// The kind told by the content (see FileKindEntry): XML by its start, then
// each text kind by its look, then by its extension. UTF-16 without an XML
// start is taken for CSV, whose reader says how to save it as UTF-8.
// The ASCII letters of a text in UTF-16 (with a byte order mark, or without
// one when its first two characters are ASCII), every other character as
// 'x'; nothing when the bytes are not UTF-16.
std::optional<std::string> utf16_ascii(std::string_view bytes);

FileKind detect_text_kind(std::string_view file_name, std::string_view bytes);

// The XML kind whose root element this is, Unknown for any other.
FileKind xml_file_kind(const XmlNode& root);

// The kind fully told, parsing an XML file to see its root.
FileKind detect_file_kind(std::string_view file_name, std::string_view bytes);

// What a teacher calls the kind, for messages and `--check`.
std::string_view file_kind_name(FileKind kind);

// The sentence that lists the kinds Kiv reads.
const std::string& kinds_kiv_reads();

// The names of the kinds whose files hold several questions, the last joined
// by `last_joint` ("и", "или").
std::string kinds_with_questions(std::string_view last_joint);

} // namespace kiv::content::files
