#pragma once

// Names for the pictures a test file carries inside it (a Moodle file's
// embedded files, a content package's entries) when the test is written as
// Kiv's own file, which names its pictures as files. The names the carrying
// file gives are untrusted: two pictures may share one, differ only in letter
// case (one name on Windows), hold folders, "..", characters a folder cannot
// hold, a name Windows reserves for a device, or be missing (data:).

#include "content/files/authored_test.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::content::files {

// Text made fit to be part of a file name on every system: ASCII letters and
// digits, Bulgarian letters, '-', '_' and '.' are kept, every other character
// (a path separator, a control, a character Windows reserves, a byte of no
// character) becomes one '_'; it neither starts nor ends with '.', '_' or
// '-', and it has at most `most_characters` characters. May come out empty.
std::string file_name_part(std::string_view text, std::size_t most_characters);

// Whether Windows takes a name for a device (CON, NUL, COM1, ...), whatever
// its letter case and extension: such a file cannot be made or opened there.
bool is_device_name(std::string_view name);

// The extension a picture's bytes call for (".png", ".jpg", ".gif", ".bmp"),
// or empty when they are of none of these kinds.
std::string_view picture_extension(std::span<const std::uint8_t> bytes);

// File names given out in one folder, each different from the others in any
// letter case.
class FolderNames {
public:
    // stem + extension, or stem-2 + extension, stem-3 + ..., the first not
    // given yet; stem must be a file_name_part that is not empty.
    std::string give(const std::string& stem, std::string_view extension);

private:
    std::set<std::string> m_given; // in lower case
};

// One picture to be written as a file of the pictures' folder.
struct PictureFile {
    std::string name;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

// The folder beside OUT that holds the pictures OUT's test carried: named
// after OUT's stem, so that the two are seen together and moved together.
std::string picture_folder_name(std::string_view out_stem);

// Takes the carried pictures out of the test: each distinct picture gets a
// file in `folder` (a name relative to the written test's folder, '/'
// between its parts), named after the name it was carried under, or after
// its pair's left phrase, or its pair's number when neither gives a name;
// the pair then names that file as a picture beside the test. A picture that
// two pairs carry, by the same bytes, is one file. The files in pair order.
std::vector<PictureFile> take_carried_pictures(AuthoredTest& test, const std::string& folder);

} // namespace kiv::content::files
