#pragma once

#include "content/files/authored_test.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kiv::content::files {

// What every reader of a test file gives, whatever the kind: a whole test, or
// the problems that kept it from being one, in the order they stand in the
// file. Never both, never neither, never half a test.
struct ReadResult {
    std::optional<AuthoredTest> test;
    std::vector<LoadError> errors;
    // With a test: what may not be what the teacher meant, by place (the
    // earliest few dozen), and how many more there are.
    std::vector<LoadError> warnings{};
    std::size_t more_warnings = 0;
    // With errors in some values but a file that could be read through:
    // what was read, never to be used as a test, only checked further so that
    // the teacher hears of every error at once.
    std::optional<AuthoredTest> partial = std::nullopt;
    // The file the places of the test (or the partial one) are in, when it
    // is not the file read: an item inside a content package. Empty: the
    // file read.
    std::string test_file{};
    // With a test from a file of several matching questions: the number of
    // the chosen one, from 1; 0 for a file that holds one test.
    std::size_t question = 0;

    bool ok() const { return test.has_value(); }
};

// Which question of a file with several (GIFT, Moodle XML) becomes the test,
// as a teacher names it after --question: a question's name, or its number
// counted from 1 among the file's matching questions. Empty: the first
// matching question.
struct QuestionSelector {
    std::string text;

    bool empty() const { return text.empty(); }
};

} // namespace kiv::content::files
