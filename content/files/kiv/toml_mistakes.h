#pragma once

#include "content/files/authored_test.h"

#include <optional>
#include <string>
#include <string_view>

// What a teacher most likely got wrong in a file the TOML parser refused,
// told from the text itself: the parser's own words are English and name the
// place where it lost its way, which for an unclosed text may be the end of
// the file.
namespace kiv::content::files {

struct TomlMistake {
    SourcePosition where;
    std::string message; // Bulgarian, with how to mend it
};

// The first of the mistakes teachers make (an unclosed quote, Word's curly
// quotes, a lone backslash, a key that is not Latin, a text without quotes,
// a key written twice, ...) found in the text up to the parser's stop, or
// a general sentence at the parser's place when none is.
TomlMistake explain_toml_error(std::string_view text, SourcePosition parser_stop);

// A letter, a digit, '_' or '-': what a key is written with, unquoted.
bool is_bare_key_char(char c);

} // namespace kiv::content::files
