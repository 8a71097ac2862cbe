/*
 * Counts passed, failed and skipped checks, printing a line for each as it happens and a summary
 * at the end.
 */
#include "support/tally.h"

#include <cstdio>

namespace kiv::test_support {

bool Tally::check(bool ok, const std::string& what, const std::string& why) {
    ++(ok ? m_passed : m_failed);
    if (ok)
        std::printf("ok   %s\n", what.c_str());
    else
        std::printf("FAIL %s%s%s\n", what.c_str(), why.empty() ? "" : "\n     ", why.c_str());
    // A program that hangs later still shows how far it came.
    std::fflush(stdout);
    return ok;
}

void Tally::skip(const std::string& what) {
    ++m_skipped;
    std::printf("skip %s\n", what.c_str());
    std::fflush(stdout);
}

int Tally::summary() const {
    if (m_skipped > 0)
        std::printf("%d passed, %d failed, %d skipped\n", m_passed, m_failed, m_skipped);
    else
        std::printf("%d passed, %d failed\n", m_passed, m_failed);
    std::fflush(stdout);
    // The exit status is 0 only when nothing failed and at least one check passed, so a run that
    // checked nothing also fails.
    return m_failed == 0 && m_passed > 0 ? 0 : 1;
}

} // namespace kiv::test_support
