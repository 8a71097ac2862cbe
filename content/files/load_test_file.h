#pragma once

#include "base/picture_decoder.h"
#include "content/content.h"
#include "content/files/authored_test.h"
#include "content/files/file_access.h"
#include "content/files/read_result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading a test of any kind: from the file on disk to the lists the main
// window reads.
namespace kiv::content::files {

// A whole test, or every error and no test.
struct LoadResult {
    std::optional<TestContent> content;
    // What the file said, for a writer that converts it.
    std::optional<AuthoredTest> authored;
    std::vector<LoadError> errors;
    // With a test: what does not keep it from opening but may not be what
    // its teacher meant, by place (the earliest few dozen), and how many more
    // there are; `kiv --check` shows them.
    std::vector<LoadError> warnings{};
    std::size_t more_warnings = 0;
    // The chosen question of a file of several (ReadResult::question).
    std::size_t question = 0;
    // The SHA-256 of the file's bytes as they were read, in hex: what a
    // learner's record names the test by. Empty for a test not read from a
    // file.
    std::string sha256{};
};

// The one way in for every kind of test file: a file on disk by its path in
// UTF-8, its kind told by its content, read by that kind's reader, checked
// as every test is, laid out, with the pictures of its folder decoded by
// `decoder`. `selector` chooses the question of a GIFT or Moodle XML file.
// Its pictures are shown whole (fit_pictures). Errors name the file as given.
LoadResult load_test_file(const std::string& path, const base::PictureDecoder& decoder,
                          const QuestionSelector& selector = {});

// A test from any reader, checked (check_test), laid out (lay_out_test) and
// with its pictures read through files and decoder (load_test_pictures).
LoadResult make_test_content(AuthoredTest test, const std::string& file_name,
                             const FileAccess& files, const base::PictureDecoder& decoder);

// What a reader gave, made into the test: a whole one checked and laid out
// with its pictures from `files`, or every error, those the reader found and
// those of checking what it could read. Errors name `file_name`, or the file
// inside it that the reader names (an item in a package).
LoadResult load_read_test(ReadResult read, const std::string& file_name, const FileAccess& files,
                          const base::PictureDecoder& decoder);

// Kiv's own file from bytes already in memory, with the pictures from
// `files`: what tests, benchmarks and the fuzz target hand the loader.
LoadResult load_kiv_test(std::string_view bytes, const std::string& file_name,
                         const FileAccess& files, const base::PictureDecoder& decoder);

} // namespace kiv::content::files
