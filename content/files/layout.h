#pragma once

#include "content/content.h"
#include "content/files/authored_test.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kiv::content::files {

// Where the picture of an item is named: the name in the test and its place.
struct PictureName {
    const std::string* name = nullptr;
    SourcePosition where;
    // The bytes, when the test carries the picture itself.
    const std::vector<std::uint8_t>* carried = nullptr;
};

// A test laid out as the lists the main window reads, the pictures still to
// be read: the names of items 1, 2, ... at those indexes, pointing into the
// test they were laid out from.
struct LaidOutTest {
    TestContent content;
    std::vector<PictureName> picture_names;
};

// Left phrases of the pairs, then the left phrases without partner (the same
// on the right), the settings list, the explanation flags and lists, and one
// picture slot per item: items 1 to 30 at least, every left phrase, and every
// item the store has lines or a picture for. The test has passed check_test.
LaidOutTest lay_out_test(const AuthoredTest& test);

} // namespace kiv::content::files
