#pragma once

#include "content/files/authored_test.h"

#include <cstddef>
#include <string>
#include <vector>

// What does not keep a test from opening but may not be what its teacher
// meant: `kiv --check` shows it after the summary, and the test still opens.
namespace kiv::content::files {

// The warnings of one file, the earliest limits::reported_errors of them in
// the order of their places, and how many more there are; like the errors,
// a file that warns on every line costs a few dozen messages' memory.
class WarningList {
public:
    explicit WarningList(std::string file) : m_file(std::move(file)) {}

    void add(SourcePosition where, std::string message);
    void add(LoadError warning);
    // Another list's kept warnings and its count of the rest.
    void add_all(std::vector<LoadError> warnings, std::size_t more);

    // The kept warnings, sorted by place; `more` gets how many were left out.
    std::vector<LoadError> take(std::size_t& more);

private:
    void keep_earliest();

    std::string m_file;
    std::vector<LoadError> m_warnings;
    std::size_t m_left_out = 0;
};

// Phrases of one side that differ only in letter case or in spaces at either
// end: the learner sees two phrases that look alike, or the same.
void warn_about_look_alikes(const AuthoredTest& test, WarningList& warnings);

} // namespace kiv::content::files
