#pragma once

#include "content/files/authored_test.h"
#include "content/files/read_result.h"

#include <string>
#include <string_view>

namespace kiv::content::files {

// Kiv's own test file: UTF-8 TOML, described in examples/README.md. The file
// name is only for the errors. Reads no other file; pictures are names here.
ReadResult read_kiv_file(std::string_view bytes, const std::string& file_name);

// Whether a text reads as Kiv's own file: its first line that is not a
// comment is "[table]", "[[array]]" or "key = value" with a bare or dotted
// key, the way every Kiv test file starts.
bool looks_like_kiv_file(std::string_view text);

// The same test as Kiv's own file: reading what this writes gives the test
// back (the places in the file aside), the store included, except that the
// instruction's CR LF line ends come back as LF: it is written in plain
// lines, the way a teacher writes it, and both programs show either alike.
std::string write_kiv_file(const AuthoredTest& test);

} // namespace kiv::content::files
