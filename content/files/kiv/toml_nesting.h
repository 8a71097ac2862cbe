#pragma once

#include "content/files/authored_test.h"

#include <optional>
#include <string>
#include <string_view>

// How deep Kiv's own file nests, counted before the TOML parser reads it: the
// parser builds, places and frees a nested table by calling itself once per
// level, so that a file of a million '[' or of a key a.a.a… a million parts
// long would end the program for want of stack.
namespace kiv::content::files {

// Where the file first nests deeper than limits::toml_depth: the '[', '{' or
// '.' that goes one level past it. Lists, tables in { }, table names and the
// parts of dotted keys count together, outside texts and comments. Columns
// are counted without a byte order mark, as the teacher sees them.
std::optional<SourcePosition> toml_too_deep(std::string_view text);

// What is said there, in the reader's and in its scanner's words alike.
std::string toml_too_deep_message();

} // namespace kiv::content::files
