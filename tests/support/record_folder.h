#pragma once
// A class of learners taking a test, made up for the results' tests, script
// and benchmark: each attempt delivered by the real code into a folder.

#include "content/content.h"
#include "results/attempt.h"
#include "support/scratch_folder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kiv::test_support {

// learners attempts at test, the same for the same seed: each learner gets a
// share of the pairs right, picks wrong partners among the right phrases not
// yet used, and every seventh leaves before grading.
std::vector<results::Attempt> class_attempts(const content::TestContent& test, int learners,
                                             unsigned seed);

// Delivers each attempt into folder with results::deliver (the outbox given
// is used only if the folder refuses); returns the records' paths.
std::vector<std::filesystem::path> deliver_all(const content::TestContent& test,
                                               const results::TestIdentity& identity,
                                               const std::vector<results::Attempt>& attempts,
                                               const std::filesystem::path& folder,
                                               const std::filesystem::path& outbox);

} // namespace kiv::test_support
