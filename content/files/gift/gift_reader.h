#pragma once

#include "content/files/read_result.h"

#include <string>
#include <string_view>

// Matching questions in GIFT, the text format of Moodle's question banks:
//
//   // a comment line
//   ::Capitals:: Match each country with its capital. {
//       =France -> Paris
//       =Germany -> Berlin
//       = -> Geneva          (no left phrase: a right phrase without a partner)
//   }
//
// Questions are separated by blank lines; the escapes \= \~ \{ \} \# \: \\ and
// \n (a line break) stand for those characters. A [html], [moodle], [plain]
// or [markdown] marker before a text tells its format (Moodle's auto format
// when none). The question's name is the title (the file's name when it has
// none), its text the instruction. Questions of other types are skipped; the
// selector chooses among the matching ones.
namespace kiv::content::files {

// Whether a text reads as GIFT: its first line starts a comment ("//"), a
// name ("::"), a category ("$CATEGORY:") or a format marker, or an answer
// block holds "~", or "=" and "->".
bool looks_like_gift(std::string_view text);

ReadResult read_gift_test(const std::string& file_name, std::string_view bytes,
                          const QuestionSelector& selector);

} // namespace kiv::content::files
