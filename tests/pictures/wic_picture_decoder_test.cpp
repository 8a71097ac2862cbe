// The Windows Imaging Component as the decoder of a test's pictures (run
// under Wine by scripts/test-windows.sh).
#include "content/files/load_test_file.h"
#include "frontends/win32/wic_picture_decoder.h"
#include "support/large_png.h"
#include "support/sample_pictures.h"

#include <gtest/gtest.h>

namespace {

using kiv::base::PictureDecoder;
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

// What Kiv's limits allow is shown: the largest picture in 16 bits a channel
// with alpha, and a BMP stored from its top row down (negative height), the
// right way up; the Qt decoder gets the same bytes.
TEST(WicAccepts, TheLargest16BitPictureAndATopDownBmp) {
    constexpr int side = 4096;
    const std::vector<std::uint8_t> png =
        kiv::test_support::one_colour_rgba16_png(side, 0x3333, 0x6666, 0x9999, 0xFFFF);
    ASSERT_EQ(png[24], 16); // the IHDR's bit depth
    const auto r = WicPictureDecoder().decode(png, std::int64_t{side} * side);
    ASSERT_EQ(r.outcome, PictureDecoder::Outcome::Decoded);
    ASSERT_TRUE(r.picture);
    EXPECT_EQ(r.picture->width, side);
    EXPECT_EQ(r.picture->height, side);
    ASSERT_EQ(r.picture->pixels.size(), std::size_t{side} * side);
    EXPECT_EQ(r.picture->pixels.front(), 0xFF336699u);
    EXPECT_EQ(r.picture->pixels.back(), 0xFF336699u);

    const auto top_down = WicPictureDecoder().decode(pictures::bmp_top_down_2x2, 100);
    ASSERT_EQ(top_down.outcome, PictureDecoder::Outcome::Decoded);
    ASSERT_TRUE(top_down.picture);
    EXPECT_EQ(top_down.picture->height, 2);
    EXPECT_EQ(top_down.picture->pixels, pictures::expected_top_down_2x2);
}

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
