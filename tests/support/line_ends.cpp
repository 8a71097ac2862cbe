/*
 * Erases the CR of each CR LF pair, resuming the search at the kept LF.
 */
#include "support/line_ends.h"

namespace kiv::test_support {

std::string plain_lines(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

} // namespace kiv::test_support
