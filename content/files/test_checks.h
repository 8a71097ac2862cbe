#pragma once

#include "content/files/authored_test.h"

#include <string>
#include <vector>

namespace kiv::content::files {

// What every test must satisfy, whatever kind of file it came from: at least
// one pair, no side with more phrases than the limit, phrases not empty, on
// one line and within the limit, texts in UTF-8 without control characters
// and within their limits, no two left phrases that read the same and no
// phrase without partner that reads like an answer. The errors in the order
// of their places in the file; none when the test is sound.
std::vector<LoadError> check_test(const AuthoredTest& test, const std::string& file_name);

} // namespace kiv::content::files
