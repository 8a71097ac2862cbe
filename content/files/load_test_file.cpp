/*
 * Turns a test file, or a reader's result, into a checked and laid-out TestContent, or into the
 * list of every error found. load_test_file first reads the bytes, checking the size before it
 * reads any. It then hands them to read_authored_test, and load_read_test takes what comes back. A
 * whole test goes through checked_content and then has its warnings added. A failed read still
 * checks whatever partial test it produced, so the reader's errors and the check's errors are
 * reported together. The laid-out picture names point into the AuthoredTest, so they are cleared
 * before the test is moved into the result.
 */
#include "content/files/load_test_file.h"

#include "content/files/checks.h"
#include "content/files/import.h"
#include "content/files/kiv/kiv_file.h"
#include "content/files/layout.h"
#include "content/files/limits.h"
#include "content/files/pictures.h"
#include "content/files/text_checks.h"
#include "content/files/warnings.h"
#include "platform/file_facts.h"
#include "platform/read_regular.h"
#include "platform/sha256.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace kiv::content::files {
namespace {

// A failure has neither content nor an authored test, only its errors.
LoadResult failed(std::vector<LoadError> errors) {
    return {std::nullopt, std::nullopt, std::move(errors)};
}

// The bytes of a test file, or the error that says why they cannot be read;
// the size is checked before a byte is.
std::optional<LoadError> read_bytes(const std::filesystem::path& file, const std::string& name,
                                    std::string& bytes) {
    // Errors about reading the file have no place in the file, only its name.
    auto fail = [&](std::string message) { return LoadError{name, {}, std::move(message)}; };
    const std::string unreadable =
        "Файлът не може да се прочете. Проверете правата за достъп до него.";
    // The file is classified and measured before it is opened, so that a folder, a missing file or
    // an oversized file is refused without reading a byte.
    const platform::FileFacts facts = platform::file_facts(file);
    switch (facts.kind) {
    case platform::FileKind::Missing:
        return fail("Няма такъв файл. Проверете името и папката.");
    case platform::FileKind::Folder:
    case platform::FileKind::Other:
        return fail("Това не е файл с тест. Посочете файл, например capitals.kiv.");
    case platform::FileKind::Unreadable:
        return fail(unreadable);
    case platform::FileKind::File:
        break;
    }
    auto too_large = [&](std::uint64_t size) {
        return fail("Файлът е " + std::to_string(size) + " байта, а най-много са " +
                    std::to_string(limits::file_bytes) + ". Разделете теста на няколко файла.");
    };
    if (facts.size > limits::file_bytes)
        return too_large(facts.size);
    // The read itself is capped at the limit as well. A file that grew after it was measured is
    // reported as one byte over the limit, because its new size is not known.
    switch (platform::read_file(file, limits::file_bytes, bytes)) {
    case platform::RegularRead::Read:
        return std::nullopt;
    case platform::RegularRead::TooLarge: // it grew since it was measured
        return too_large(limits::file_bytes + 1);
    case platform::RegularRead::Missing:
        return fail("Няма такъв файл. Проверете името и папката.");
    case platform::RegularRead::NotRegular:
        return fail("Това не е файл с тест. Посочете файл, например capitals.kiv.");
    case platform::RegularRead::IsLink:
    case platform::RegularRead::Unreadable:
        break;
    }
    // A link and an unreadable file both end here with the message about access rights.
    return fail(unreadable);
}

// The reader's warnings with the ones every test gets, by place.
LoadResult with_warnings(LoadResult loaded, ReadResult& read, const std::string& file_name) {
    // Only a test that opened gets warnings; a failure returns its errors untouched.
    if (!loaded.content || !loaded.authored)
        return loaded;
    WarningList warnings(file_name);
    // The reader's warnings and its count of further ones go in first, then the look-alike
    // warnings. take() returns them by place and hands back how many more there are.
    warnings.add_all(std::move(read.warnings), read.more_warnings);
    warn_about_look_alikes(*loaded.authored, warnings);
    loaded.warnings = warnings.take(loaded.more_warnings);
    return loaded;
}

// Every error at once: the reader's, the checks', the pictures'. Only counts
// beyond the limits keep the pictures from being read (the count's message
// says so).
LoadResult checked_content(AuthoredTest test, const std::string& file_name, const FileAccess& files,
                           const base::PictureDecoder& decoder,
                           std::vector<LoadError> read_errors) {
    ErrorList errors(file_name);
    std::vector<SourcePosition> read_places;
    // Every reader error is kept, but only those naming this file give places for check_test. An
    // error inside another file, such as an item in a package, has places that do not belong to
    // this file's text.
    for (LoadError& error : read_errors) {
        if (error.file == file_name)
            read_places.push_back(error.where);
        errors.add(std::move(error));
    }
    check_test(test, errors, read_places);
    // With counts over the limits, layout and the reading of pictures are skipped. The errors
    // found so far are returned.
    if (!within_counts(test))
        return failed(errors.take());
    LaidOutTest laid_out = lay_out_test(test);
    // Pictures are read even when the checks already found errors, so that one run reports
    // everything. Any error at all then fails the load.
    for (LoadError& error : load_test_pictures(test, laid_out, file_name, files, decoder))
        errors.add(std::move(error));
    if (!errors.empty())
        return failed(errors.take());
    laid_out.picture_names.clear(); // they point into the test, which moves
    return {std::move(laid_out.content), std::move(test), {}};
}

// A read that failed: its errors, with those of checking what it could read.
LoadResult failed_read(ReadResult read, const std::string& file_name, const FileAccess& files,
                       const base::PictureDecoder& decoder) {
    // With nothing partial to check, the reader's errors are the whole answer.
    if (!read.partial)
        return failed(std::move(read.errors));
    // The reader's errors go into the list first, so they come ahead of those of checking the
    // partial test.
    return checked_content(std::move(*read.partial), file_name, files, decoder,
                           std::move(read.errors));
}

} // namespace

LoadResult make_test_content(AuthoredTest test, const std::string& file_name,
                             const FileAccess& files, const base::PictureDecoder& decoder) {
    return checked_content(std::move(test), file_name, files, decoder, {});
}

LoadResult load_read_test(ReadResult read, const std::string& file_name, const FileAccess& files,
                          const base::PictureDecoder& decoder) {
    // The places of an item in a package are in that item.
    const std::string test_file = read.test_file.empty() ? file_name : read.test_file;
    // A failed read gets no warnings; with_warnings is applied only on the whole-test path.
    if (!read.test)
        return failed_read(std::move(read), test_file, files, decoder);
    return with_warnings(make_test_content(std::move(*read.test), test_file, files, decoder), read,
                         test_file);
}

LoadResult load_kiv_test(std::string_view bytes, const std::string& file_name,
                         const FileAccess& files, const base::PictureDecoder& decoder) {
    return load_read_test(read_kiv_file(bytes, file_name), file_name, files, decoder);
}

LoadResult load_test_file(const std::string& path, const base::PictureDecoder& decoder,
                          const QuestionSelector& selector) {
    // The path arrives as UTF-8 and is converted here, so non-Latin folder names reach the file
    // system correctly.
    const std::filesystem::path file = path_from_utf8(path);
    std::string bytes;
    if (auto error = read_bytes(file, path, bytes))
        return failed({std::move(*error)});
    // A bare file name has no parent folder, so its pictures are looked for in the current folder.
    std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    ReadResult read = read_authored_test(path, bytes, selector);
    // The question index is taken before read is moved into load_read_test.
    const std::size_t question = read.question;
    LoadResult loaded = load_read_test(std::move(read), path, FolderAccess(folder), decoder);
    loaded.question = question;
    // The hash is of the bytes exactly as read, and it is set even when loading failed.
    loaded.sha256 = platform::sha256_hex(bytes);
    // A teacher's test: its pictures were not drawn for the picture area.
    if (loaded.content)
        loaded.content->fit_pictures = true;
    return loaded;
}

} // namespace kiv::content::files
