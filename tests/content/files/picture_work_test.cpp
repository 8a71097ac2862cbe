// The scans of a JPEG and the frames of a GIF, counted from the bytes as a
// decoder would walk them: markers or blocks inside another segment's data
// are not counted.
#include "content/files/picture_work.h"
#include "support/hostile_pictures.h"

#include <gtest/gtest.h>

namespace kiv::content::files {
namespace {

using test_support::gif_with_frames;
using test_support::jpeg_with_scans;

struct Counted {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t scans;
    std::size_t frames;
};

void PrintTo(const Counted& c, std::ostream* out) {
    *out << c.name;
}

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, std::vector<std::uint8_t> b) {
    for (const std::uint8_t byte : b)
        a.push_back(byte);
    return a;
}

// An application segment whose data hold what looks like a start of scan.
const std::vector<std::uint8_t> app_with_sos{0xFF, 0xE1, 0x00, 0x06, 0xFF, 0xDA, 0xFF, 0xDA};
// Entropy data with a stuffed 0xFF, a restart marker and fill bytes.
const std::vector<std::uint8_t> entropy{0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD3, 0xFF, 0xFF, 0xD4, 0x56};

class PictureWork : public ::testing::TestWithParam<Counted> {};

TEST_P(PictureWork, CountsScansAndFramesAsADecoderWalksThem) {
    const Counted& c = GetParam();
    EXPECT_EQ(jpeg_scans(c.bytes), c.scans);
    EXPECT_EQ(gif_frames(c.bytes), c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureWork,
    ::testing::Values(
        Counted{"jpeg_one_scan", jpeg_with_scans(1), 1, 0},
        Counted{"jpeg_many_scans", jpeg_with_scans(5000), 5000, 0},
        Counted{"jpeg_markers_inside_segment_and_scan_data",
                std::vector<std::uint8_t>{0xFF, 0xD8} + app_with_sos +
                    std::vector<std::uint8_t>{0xFF, 0xDA, 0x00, 0x02} + entropy +
                    std::vector<std::uint8_t>{0xFF, 0xDA, 0x00, 0x02} + entropy +
                    std::vector<std::uint8_t>{0xFF, 0xD9, 0xFF, 0xDA, 0x00, 0x02},
                2, 0},
        Counted{"jpeg_cut_in_a_segment_length",
                std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xDA, 0x00}, 0, 0},
        Counted{"gif_one_frame", gif_with_frames(1), 0, 1},
        Counted{"gif_many_frames", gif_with_frames(5000), 0, 5000},
        // A graphic control extension before a frame with its own colours,
        // the frame's data in two sub-blocks, and a comment holding 0x2C.
        Counted{"gif_extensions_and_local_colours",
                std::vector<std::uint8_t>{
                    'G',  'I',  'F',  '8', '7',  'a',  1, 0,    1,    0,    0x00, 0, 0,
                    0x21, 0xF9, 4,    0,   0,    0,    0, 0,    0x2C, 0,    0,    0, 0,
                    1,    0,    1,    0,   0x80, 0,    0, 0,    9,    9,    9,    2, 1,
                    0x44, 1,    0x01, 0,   0x21, 0xFE, 2, 0x2C, 0x2C, 0,    0x2C, 0, 0,
                    0,    0,    1,    0,   1,    0,    0, 2,    2,    0x44, 0x01, 0, 0x3B},
                0, 2},
        Counted{"neither", std::vector<std::uint8_t>{'B', 'M', 0xFF, 0xD8, 0xFF, 0xDA}, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace kiv::content::files
