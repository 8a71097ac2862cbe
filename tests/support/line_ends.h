#pragma once
// How a written instruction compares with the one it was written from: the
// writer writes plain lines, so CR LF comes back as LF.

#include <string>

namespace kiv::test_support {

// text with its CR LF line ends as LF; a lone CR stays.
std::string plain_lines(std::string text);

} // namespace kiv::test_support
