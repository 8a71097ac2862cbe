#pragma once

#include "content/files/read_result.h"
#include "content/files/xml/xml_reader.h"

#include <string>
#include <string_view>

// Matching questions of a Moodle XML question bank (<quiz>, <question
// type="matching">). Each subquestion with its answer is a pair; subquestions
// that share an answer text offer that one answer to each of them; a
// subquestion with no text offers its answer as a right phrase without a
// partner. Texts in HTML (or Moodle's auto format) become plain text. The
// question's name is the title, its text the instruction. Other question
// types are skipped; the selector chooses among the matching questions.
namespace kiv::content::files {

ReadResult read_moodle_test(const std::string& file_name, std::string_view bytes,
                            const QuestionSelector& selector);

// Whether the root element is Moodle's question bank, <quiz>.
bool is_moodle_root(const XmlNode& root);

// The same from an already parsed document, whose root is <quiz>.
ReadResult moodle_test_from_xml(const std::string& file_name, const XmlNode& quiz,
                                const QuestionSelector& selector);

} // namespace kiv::content::files
