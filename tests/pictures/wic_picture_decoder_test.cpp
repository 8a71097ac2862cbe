// The Windows Imaging Component as the decoder of a test's pictures (run
// under Wine by scripts/test-windows.sh).
#include "content/files/load_test_file.h"
#include "support/sample_pictures.h"
#include "toolkit/win32/wic_picture_decoder.h"

#include <gtest/gtest.h>

namespace {

using kiv::toolkit::PictureDecoder;
using kiv::toolkit::win32::WicPictureDecoder;
namespace pictures = kiv::test_support::pictures;

struct Kind {
    const char* name;
    const std::vector<std::uint8_t>* bytes;
    bool exact;
};

class WicDecodes : public ::testing::TestWithParam<Kind> {};

TEST_P(WicDecodes, EachKindToExactPixels) {
    const auto r = WicPictureDecoder().decode(*GetParam().bytes, 100);
    ASSERT_EQ(r.outcome, PictureDecoder::Outcome::Decoded);
    ASSERT_TRUE(r.picture);
    EXPECT_EQ(r.picture->width, 3);
    EXPECT_EQ(r.picture->height, 2);
    ASSERT_EQ(r.picture->pixels.size(), 6u);
    if (!GetParam().exact)
        return;
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(r.picture->pixels[i], pictures::expected_3x2[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Pictures, WicDecodes,
                         ::testing::Values(Kind{"png", &pictures::png_3x2, true},
                                           Kind{"bmp", &pictures::bmp_3x2, true},
                                           Kind{"gif", &pictures::gif_3x2, true},
                                           Kind{"jpeg", &pictures::jpeg_3x2, false}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(WicRefuses, HugeHeaderBeforeDecodingAndWhatIsNoPicture) {
    // Windows' PNG decoder reads the size and the pixel limit refuses it;
    // Wine's refuses the header itself. Either way nothing is decoded.
    const auto huge = WicPictureDecoder().decode(pictures::png_huge_header, 1 << 24);
    EXPECT_NE(huge.outcome, PictureDecoder::Outcome::Decoded);
    EXPECT_FALSE(huge.picture);
    if (huge.outcome == PictureDecoder::Outcome::TooManyPixels) {
        EXPECT_EQ(huge.width, 100000);
        EXPECT_EQ(huge.height, 100000);
    }
    EXPECT_EQ(WicPictureDecoder().decode(pictures::png_3x2, 5).outcome,
              PictureDecoder::Outcome::TooManyPixels);
    const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(WicPictureDecoder().decode(text, 100).outcome, PictureDecoder::Outcome::NotAPicture);
    const auto cut = WicPictureDecoder().decode(pictures::png_truncated, 100);
    EXPECT_NE(cut.outcome, PictureDecoder::Outcome::Decoded);
    EXPECT_FALSE(cut.picture);
}

} // namespace
