/*
 * Helpers shared by the import tests. describe turns a result's errors into text for failure
 * messages. lefts, rights and texts pull phrase texts out of a test for whole-vector comparisons.
 * example_file loads a sample's bytes, and BadInput with expect_error checks the first error of a
 * refused file.
 */
#pragma once

#include "content/files/read_result.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace kiv::content::files::testing {

// Every error of a result, one a line, for a failing assertion's message.
inline std::string describe(const ReadResult& result) {
    std::string text;
    for (const auto& error : result.errors) {
        // Each error takes one line in the form file:line:column: message.
        text += error.file + ":" + std::to_string(error.where.line) + ":" +
                std::to_string(error.where.column) + ": " + error.message + "\n";
    }
    return text;
}

inline std::vector<std::string> lefts(const AuthoredTest& test) {
    std::vector<std::string> texts;
    for (const auto& pair : test.pairs) {
        texts.push_back(pair.left);
    }
    return texts;
}

inline std::vector<std::string> rights(const AuthoredTest& test) {
    std::vector<std::string> texts;
    for (const auto& pair : test.pairs) {
        texts.push_back(pair.right);
    }
    return texts;
}

inline std::vector<std::string> texts(const std::vector<AuthoredPhrase>& phrases) {
    std::vector<std::string> found;
    for (const auto& phrase : phrases) {
        found.push_back(phrase.text);
    }
    return found;
}

inline std::string example_file(const std::string& name) {
    // Reads in binary, so line ends and byte order marks reach the reader unchanged; a file that
    // cannot be opened gives an empty string.
    std::ifstream in(std::string(KIV_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One bad input and what its error must say and where.
struct BadInput {
    const char* name;
    std::string bytes;
    int line;
    int column;
    const char* message_part;
};

inline void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

// The first error is the expected one, and no test came with it.
inline void expect_error(const ReadResult& result, const BadInput& input, const std::string& file) {
    ASSERT_FALSE(result.ok()) << "a test was read from " << input.name;
    // Checked before front(), because front() on an empty list is undefined and ASSERT stops the
    // test first.
    ASSERT_FALSE(result.errors.empty());
    const LoadError& error = result.errors.front();
    EXPECT_EQ(error.file, file);
    EXPECT_EQ(error.where.line, input.line) << describe(result);
    EXPECT_EQ(error.where.column, input.column) << describe(result);
    // Only part of the message is required, so the wording around it may change.
    EXPECT_NE(error.message.find(input.message_part), std::string::npos) << describe(result);
}

} // namespace kiv::content::files::testing
