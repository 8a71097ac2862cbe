/*
 * Works out where a picture goes inside a box, and scales an image down by averaging.
 * picture_place either keeps the picture's size at the box's corner, or shrinks it to fit with its
 * proportions kept and centres it. shrink_image then builds an image of the chosen size, each new
 * pixel the alpha-weighted mean of the block of source pixels it covers.
 */
#include "toolkit/picture_fit.h"

#include <algorithm>
#include <cstdint>

namespace kiv::toolkit {

Rect picture_place(PictureFit fit, int width, int height, int box_width, int box_height) {
    // Crop, and a picture with no area, keep the given size at the box's top-left corner.
    if (fit == PictureFit::Crop || width <= 0 || height <= 0)
        return {0, 0, width, height};
    // A box of zero or negative size counts as 1 pixel, so the scaling and the centring below stay
    // defined.
    box_width = std::max(box_width, 1);
    box_height = std::max(box_height, 1);
    int w = width;
    int h = height;
    if (w > box_width || h > box_height) {
        // The side that reaches the box's edge first decides the scale;
        // the other is rounded to the nearest whole pixel.
        const std::int64_t across = static_cast<std::int64_t>(width) * box_height;
        // Both products are taken in 64 bits, so large sides cannot overflow int. Example: a 400 ×
        // 200 picture in a 100 × 100 box gives across 40000 ≥ down 20000, so w = 100 and h =
        // (20000 + 200) / 400 = 50, placed at (0, 25).
        const std::int64_t down = static_cast<std::int64_t>(height) * box_width;
        if (across >= down) {
            w = box_width;
            h = static_cast<int>((down + width / 2) / width);
        } else {
            h = box_height;
            w = static_cast<int>((across + height / 2) / height);
        }
        // Rounding can give 0 for a very thin picture, so each side keeps at least 1 pixel.
        w = std::max(w, 1);
        h = std::max(h, 1);
    }
    // The offsets are never negative: neither w nor h exceeds the box here.
    return {(box_width - w) / 2, (box_height - h) / 2, w, h};
}

Image shrink_image(const Image& image, int width, int height) {
    Image out;
    // An image with no area, or with fewer pixels than width × height, gives an empty image.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * image.height)
        return out;
    // Each target side is clamped to between 1 and the source side, so the image is never
    // enlarged.
    out.width = std::clamp(width, 1, image.width);
    out.height = std::clamp(height, 1, image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    // Source columns [x0, x1) of each new column, computed once.
    std::vector<int> column_start(static_cast<std::size_t>(out.width) + 1);
    // Boundaries are rounded down; 10 source columns into 4 give 0, 2, 5, 7, 10, so each new
    // column covers 2 or 3 source columns and none is skipped.
    for (int x = 0; x <= out.width; ++x)
        column_start[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<std::int64_t>(x) * image.width / out.width);
    for (int y = 0; y < out.height; ++y) {
        const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * image.height / out.height);
        const int y1 =
            static_cast<int>(static_cast<std::int64_t>(y + 1) * image.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = column_start[static_cast<std::size_t>(x)];
            const int x1 = column_start[static_cast<std::size_t>(x) + 1];
            std::uint64_t a = 0, r = 0, g = 0, b = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint32_t* row =
                    image.pixels.data() + static_cast<std::size_t>(sy) * image.width;
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p = row[sx];
                    // Alpha is the top byte; each colour is weighted by it, so a fully transparent
                    // pixel adds no colour.
                    const std::uint32_t pa = p >> 24;
                    a += pa;
                    r += pa * ((p >> 16) & 0xFF);
                    g += pa * ((p >> 8) & 0xFF);
                    b += pa * (p & 0xFF);
                }
            }
            const std::uint64_t count = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
            std::uint32_t pixel = 0;
            // A block whose alpha sums to zero stays 0. Otherwise alpha is the rounded mean over
            // the block's area, and each colour is its weighted sum divided by the alpha sum.
            if (a > 0) {
                const auto channel = [a](std::uint64_t sum) {
                    return static_cast<std::uint32_t>((sum + a / 2) / a);
                };
                pixel = static_cast<std::uint32_t>((a + count / 2) / count) << 24 |
                        channel(r) << 16 | channel(g) << 8 | channel(b);
            }
            out.pixels[static_cast<std::size_t>(y) * out.width + x] = pixel;
        }
    }
    return out;
}

} // namespace kiv::toolkit
