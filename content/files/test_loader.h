#pragma once

#include "content/files/authored_test.h"
#include "content/files/file_access.h"
#include "content/files/kiv_file.h"
#include "content/files/picture_decoder.h"
#include "content/test_content.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::content::files {

// A whole test, or every error and no test.
struct LoadResult {
    std::optional<TestContent> content;
    // What the file said, for a writer that converts it.
    std::optional<AuthoredTest> authored;
    std::vector<LoadError> errors;
};

// Lays out a test from any reader as the lists the main window reads: left
// phrases of the pairs, then the left phrases without partner (the same on
// the right), the settings list, the explanation flags and lists, the
// picture flags and slots. Checks what every kind of file must satisfy
// (phrases not empty and within the limits, no two left phrases that read the
// same, no phrase without partner that reads like an answer) and reads and
// decodes the pictures through files and decoder.
LoadResult make_test_content(AuthoredTest test, const std::string& file_name,
                             const FileAccess& files, const PictureDecoder& decoder);

// Kiv's own file from its bytes: read, then laid out.
LoadResult load_kiv_test(std::string_view bytes, const std::string& file_name,
                         const FileAccess& files, const PictureDecoder& decoder);

// A test file on disk, by its path in UTF-8, with the pictures of its folder.
// Errors name the file as given.
LoadResult load_test_file(const std::string& path, const PictureDecoder& decoder);

// The same for a file of any kind: `read` turns the bytes (within the size
// limit) into a test or errors, which are then laid out as Kiv's own file is.
using BytesReader = std::function<ReadResult(const std::string& file_name, std::string_view bytes)>;
LoadResult load_test_file_with(const std::string& path, const BytesReader& read,
                               const PictureDecoder& decoder);

// What "kiv --check FILE" prints and its exit status: one line that counts
// the pairs, the phrases without partner, the explanations and the pictures,
// or every error, one per line.
struct CheckReport {
    std::string text;
    int exit_code = 1;
};
CheckReport check_test_file(const std::string& path, const PictureDecoder& decoder);
// The same for a result already loaded.
CheckReport check_report(const std::string& file_name, const LoadResult& result);

} // namespace kiv::content::files
