#pragma once

#include "content/files/authored_test.h"
#include "content/files/text_checks.h"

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

// The same into errors that a reader has begun, leaving out what stands
// where one of its errors already stands (a value of the wrong kind is not
// also an empty phrase).
void check_test(const AuthoredTest& test, ErrorList& errors,
                const std::vector<SourcePosition>& already_reported);

// Whether the test's lists are within the counts a test may have, so that it
// can be laid out and its pictures read.
bool within_counts(const AuthoredTest& test);

} // namespace kiv::content::files
