#pragma once

#include "content/files/load_test_file.h"

#include <string>

namespace kiv::content::files {

// What "kiv --check FILE" prints and its exit status: one line that counts
// the pairs, the phrases without partner, the explanations and the pictures,
// or every error, one per line.
struct CheckReport {
    std::string text;
    int exit_code = 1;
};
// The report on a file of any kind, loaded by load_test_file.
CheckReport check_test_file(const std::string& path, const base::PictureDecoder& decoder,
                            const QuestionSelector& selector = {});
// The same for a result already loaded.
CheckReport check_report(const std::string& file_name, const LoadResult& result);

} // namespace kiv::content::files
