#pragma once

// What every importer promises whatever bytes it is given, checked after each
// run of a fuzz target: a whole test or errors, never both or neither; every
// error and warning names the file and a place that exists; a test keeps
// every limit of limits.h, and every text in it is well-formed UTF-8 (a list
// box shows nothing else). The limits are checked here by hand, not by check_test, so
// that a fault in the one checker is caught too. Errors come in the order of
// their places; what was read despite them is loaded as the program loads it,
// and still gives no test.

#include "content/files/import_text.h"
#include "content/files/limits.h"
#include "content/files/load_test_file.h"
#include "content/files/read_result.h"
#include "content/files/text_checks.h"
#include "support/test_picture_decoder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>

namespace kiv::content::files::fuzz {

inline void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "importer broke its promise: %s\n", what);
        std::abort();
    }
}

inline void require_text(const std::string& text, std::size_t max_chars, const char* what) {
    require(invalid_utf8_offset(text) == std::string_view::npos, what);
    require(code_points(text) <= max_chars, what);
}

inline void require_phrase(const std::string& text) {
    require_text(text, limits::phrase_characters, "phrase: UTF-8 and length");
    require(!text.empty(), "phrase not empty");
    require(text.find_first_of("\r\n") == std::string::npos, "phrase on one line");
}

// The reader's result made into a test, with a folder of one picture: a
// partial test never opens, and its checks keep the cap.
inline void check_loaded(const ReadResult& result, const std::string& file) {
    MemoryFiles folder;
    folder.add("a.tpic", kiv::test_support::tpic(2, 3));
    const kiv::test_support::TestPictureDecoder decoder;
    const LoadResult loaded = load_read_test(result, file, folder, decoder);
    require(loaded.content.has_value() != !loaded.errors.empty(), "loaded: a test or errors");
    require(!loaded.content || result.test, "loaded: no test from errors");
    require(loaded.errors.size() <= limits::reported_errors + 1, "loaded: errors capped");
    for (const auto& error : loaded.errors)
        require(error.file == file || error.file.starts_with(file + "/"), "loaded: error file");
}

inline void check(const ReadResult& result, const std::string& file) {
    require(result.test.has_value() != !result.errors.empty(), "a test or errors");
    require(!result.partial || !result.test, "a partial test only without a test");
    require(!result.partial || !result.partial->pairs.empty(), "a partial test has pairs");
    // The errors kept, and a line of its own for those left out.
    require(result.errors.size() <= limits::reported_errors + 1, "errors capped");
    const std::size_t placed =
        result.errors.size() - (result.errors.size() > limits::reported_errors);
    for (std::size_t i = 1; i < placed; ++i) {
        const LoadError& a = result.errors[i - 1];
        const LoadError& b = result.errors[i];
        require(std::tie(a.file, a.where.line, a.where.column) <=
                    std::tie(b.file, b.where.line, b.where.column),
                "errors by place");
    }
    check_loaded(result, file);
    for (const auto& error : result.errors) {
        // An error in a file inside a package (a QTI package's item) names
        // that file after the package.
        require(error.file == file || error.file.starts_with(file + "/"), "error names the file");
        require(error.where.line >= 0 && error.where.column >= 0, "error place");
        require(!error.message.empty(), "error message");
        require(invalid_utf8_offset(error.message) == std::string_view::npos, "message UTF-8");
    }
    // Warnings come with a test only, as few as errors, each at a place of
    // the file.
    require(result.warnings.size() <= limits::reported_errors, "warnings capped");
    for (const auto& warning : result.warnings) {
        require(warning.file == file || warning.file.starts_with(file + "/"),
                "warning names the file");
        require(warning.where.line >= 0 && warning.where.column >= 0, "warning place");
        require(invalid_utf8_offset(warning.message) == std::string_view::npos, "warning UTF-8");
    }
    if (!result.test) {
        require(result.warnings.empty() && result.more_warnings == 0, "no warnings without a test");
        return;
    }
    const AuthoredTest& test = *result.test;
    require(!test.pairs.empty(), "at least one pair");
    require(test.pairs.size() + test.left_only.size() <=
                static_cast<std::size_t>(limits::phrases_per_side),
            "left count");
    require(test.pairs.size() + test.right_only.size() <=
                static_cast<std::size_t>(limits::phrases_per_side),
            "right count");
    require_text(test.title, limits::line_characters, "title");
    require_text(test.instruction, limits::instruction_characters, "instruction");
    for (const auto& pair : test.pairs) {
        require_phrase(pair.left);
        require_phrase(pair.right);
        require(pair.explanation.size() <= limits::explanation_lines, "explanation lines");
        for (const auto& line : pair.explanation) {
            require_text(line, limits::line_characters, "explanation line");
        }
        require(invalid_utf8_offset(pair.picture) == std::string_view::npos, "picture path");
    }
    for (const auto& phrase : test.left_only) {
        require_phrase(phrase.text);
    }
    for (const auto& phrase : test.right_only) {
        require_phrase(phrase.text);
    }
}

} // namespace kiv::content::files::fuzz
