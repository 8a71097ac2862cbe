#pragma once

// Whether a start keeps the learner's results, and where: the [results]
// table of Kiv's own file, or --results FOLDER for a test of any kind.

#include "content/files/authored_test.h"
#include "content/files/load_test_file.h"
#include "results/attempt.h"

#include <optional>
#include <string>

namespace kiv::app {

// The folder of --results must already be there: Kiv never makes it. Empty
// when it is a folder, else the sentence to show.
std::string results_folder_problem(const std::string& folder);

// The settings of a start: the file's table, its folder resolved against the
// test file's folder (a UNC path stays as written), with the folder of the
// option in its place when given. None when neither asks for results.
std::optional<results::Settings>
results_settings(const std::optional<content::files::AuthoredResults>& from_file,
                 const std::string& test_path, const std::optional<std::string>& option_folder);

// Which test a record belongs to: the file's name and the SHA-256 of its
// bytes, and the question taken from a file of several; for the built-in
// test, its name and the hash of the embedded file.
results::TestIdentity test_file_identity(const std::string& test_path,
                                         const content::files::LoadResult& loaded);
results::TestIdentity built_in_identity();

} // namespace kiv::app
