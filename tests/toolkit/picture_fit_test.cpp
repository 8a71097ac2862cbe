// Where a picture goes in its box and how it is scaled down: the arithmetic
// both front ends draw with.
#include "toolkit/picture_box.h"
#include "toolkit/picture_fit.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using kiv::base::Image;
using kiv::base::Rect;
using kiv::toolkit::picture_place;
using kiv::toolkit::PictureFit;
using kiv::toolkit::shrink_image;

namespace {

struct PlaceCase {
    const char* name;
    PictureFit fit;
    int width, height, box_width, box_height;
    Rect place;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class PicturePlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(PicturePlace, KeepsProportionsAndNeverEnlarges) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(picture_place(c.fit, c.width, c.height, c.box_width, c.box_height), c.place);
}

INSTANTIATE_TEST_SUITE_P(
    Fit, PicturePlace,
    testing::Values(
        // As designed: unscaled at the corner, whatever the sizes.
        PlaceCase{"crop_large", PictureFit::Crop, 400, 300, 101, 85, {0, 0, 400, 300}},
        PlaceCase{"crop_small", PictureFit::Crop, 20, 10, 101, 85, {0, 0, 20, 10}},
        // A small picture keeps its size, centred.
        PlaceCase{"small_centred", PictureFit::Shrink, 20, 10, 101, 85, {40, 37, 20, 10}},
        PlaceCase{"exact", PictureFit::Shrink, 101, 85, 101, 85, {0, 0, 101, 85}},
        // A wide picture meets the sides first, a tall one the top and bottom.
        PlaceCase{"wide", PictureFit::Shrink, 400, 100, 100, 100, {0, 37, 100, 25}},
        PlaceCase{"tall", PictureFit::Shrink, 100, 400, 100, 100, {37, 0, 25, 100}},
        // Too large one way only: scaled all the same.
        PlaceCase{"too_wide_only", PictureFit::Shrink, 202, 40, 101, 85, {0, 32, 101, 20}},
        // The other side is rounded to the nearest pixel: 90 × 101 / 120 = 75.75.
        PlaceCase{"sample", PictureFit::Shrink, 120, 90, 101, 85, {0, 4, 101, 76}},
        PlaceCase{"phone_photo", PictureFit::Shrink, 4032, 3024, 101, 85, {0, 4, 101, 76}},
        // Never below one pixel, never dividing by nothing.
        PlaceCase{"sliver", PictureFit::Shrink, 4096, 1, 100, 100, {0, 49, 100, 1}},
        PlaceCase{"no_box", PictureFit::Shrink, 50, 50, 0, 0, {0, 0, 1, 1}}),
    [](const auto& row) { return std::string(row.param.name); });

Image filled(int width, int height, std::uint32_t (*pixel)(int x, int y)) {
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(pixel(x, y));
    return image;
}

TEST(ShrinkImage, AveragesWhatEachPixelCovers) {
    // Left half red, right half blue, 8 × 4 down to 2 × 1: one pixel each.
    const Image halves = filled(8, 4, [](int x, int) { return x < 4 ? 0xFFFF0000u : 0xFF0000FFu; });
    const Image two = shrink_image(halves, 2, 1);
    ASSERT_EQ(two.width, 2);
    ASSERT_EQ(two.height, 1);
    EXPECT_EQ(two.pixels, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF0000FFu}));
    // Down to 1 × 1 both halves mix: 255 / 2 rounds to 128.
    EXPECT_EQ(shrink_image(halves, 1, 1).pixels, (std::vector<std::uint32_t>{0xFF800080u}));

    // A 3 : 1 shrink of stripes one pixel wide gives their mean, not one of
    // them, as dropping columns would.
    const Image stripes =
        filled(9, 3, [](int x, int) { return x % 3 == 0 ? 0xFFFFFFFFu : 0xFF000000u; });
    const Image grey = shrink_image(stripes, 3, 1);
    for (const std::uint32_t p : grey.pixels)
        EXPECT_EQ(p, 0xFF555555u);
}

TEST(ShrinkImage, TransparentPixelsLendNoColourAndSizesStayInBounds) {
    // A transparent black pixel beside an opaque white one: white at half
    // opacity, not grey.
    const Image half = filled(2, 1, [](int x, int) { return x == 0 ? 0x00000000u : 0xFFFFFFFFu; });
    EXPECT_EQ(shrink_image(half, 1, 1).pixels, (std::vector<std::uint32_t>{0x80FFFFFFu}));
    const Image clear = filled(2, 2, [](int, int) { return 0x00FF0000u; });
    EXPECT_EQ(shrink_image(clear, 1, 1).pixels, (std::vector<std::uint32_t>{0u}));

    // Never larger than the picture, never empty, nothing from nothing.
    const Image small = filled(3, 2, [](int x, int y) { return 0xFF000000u | (x << 8) | y; });
    const Image same = shrink_image(small, 10, 0);
    EXPECT_EQ(same.width, 3);
    EXPECT_EQ(same.height, 1);
    EXPECT_TRUE(shrink_image(Image{}, 4, 4).pixels.empty());
}

TEST(PictureBoxFit, ChangeReachesTheViewOnce) {
    kiv::toolkit::PictureBox box("Grafika(0)");
    EXPECT_EQ(box.fit(), PictureFit::Crop);
    int heard = 0;
    box.changed.connect([&heard](kiv::toolkit::Property p) {
        if (p == kiv::toolkit::Property::Graphic)
            ++heard;
    });
    box.set_fit(PictureFit::Shrink);
    box.set_fit(PictureFit::Shrink);
    EXPECT_EQ(box.fit(), PictureFit::Shrink);
    EXPECT_EQ(heard, 1);
}

} // namespace
