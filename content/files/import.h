#pragma once

#include "content/files/file_kind.h"
#include "content/files/read_result.h"

#include <string>
#include <string_view>

// One entry for every kind of test file: the kind is told by the content,
// and the reader for it gives the test.
namespace kiv::content::files {

// The test in a file of any kind Kiv reads. `selector` chooses a question of
// a GIFT or Moodle XML file (empty: the first matching one); for a kind that
// holds one test only an empty selector is accepted. A file of no kind Kiv
// reads gives an error that lists the kinds.
ReadResult read_authored_test(const std::string& file_name, std::string_view bytes,
                              const QuestionSelector& selector);

} // namespace kiv::content::files
