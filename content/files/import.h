#pragma once

#include "content/files/file_kind.h"
#include "content/files/import_result.h"

#include <functional>
#include <string>
#include <string_view>

// One entry for every kind of test file: the kind is told by the content,
// and the reader for it gives the test.
namespace kiv::content::files {

// Reads Kiv's own test file. Given by whoever links the TOML reader, so that
// this dispatcher needs nothing of it.
using TomlTestReader =
    std::function<ImportResult(const std::string& file_name, std::string_view bytes)>;

// The test in a file of any kind Kiv reads. `selector` chooses a question of
// a GIFT or Moodle XML file (empty: the first matching one); for a kind that
// holds one test only an empty selector is accepted. Without `read_toml`,
// Kiv's own file gives an error that says it was not read. A file of no kind
// Kiv reads gives an error that lists the kinds.
ImportResult read_authored_test(const std::string& file_name, std::string_view bytes,
                                const QuestionSelector& selector,
                                const TomlTestReader& read_toml = {});

} // namespace kiv::content::files
