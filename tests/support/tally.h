#pragma once

// The count of checks of a test program that runs without a test framework
// (the Win32 programs under Wine, the screen-reader test over the bus). Each
// check is printed as it is made, "ok   what" or "FAIL what" with the reason
// below it, and the program ends with the line the scripts read:
// "N passed, M failed" (", K skipped" when some were).
#include <string>

namespace kiv::test_support {

class Tally {
public:
    // Counts and prints one check; gives back `ok`, so that a failed step
    // can stop what depends on it.
    bool check(bool ok, const std::string& what, const std::string& why = {});
    // A check that cannot be made where the test runs, said so.
    void skip(const std::string& what);

    [[nodiscard]] int passed() const { return m_passed; }
    [[nodiscard]] int failed() const { return m_failed; }

    // Prints the closing line; the program's exit code: 0 when every check
    // passed and there was at least one.
    [[nodiscard]] int summary() const;

private:
    int m_passed = 0;
    int m_failed = 0;
    int m_skipped = 0;
};

} // namespace kiv::test_support
