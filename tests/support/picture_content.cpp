/*
 * Builds made-up pictures and content for picture tests: gradients whose pixels encode their
 * place, a large half-coloured picture, and the built-in content with one flagged picture item.
 * picture_content combines set_picture_flag and make_gradient, sizing the gradient from the slot's
 * twips.
 */
#include "support/picture_content.h"

#include "base/twips.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kiv::test_support {

std::uint32_t gradient_pixel(int x, int y) {
    // Doubling and then masking to 8 bits wraps a channel every 128 pixels: x = 130 gives red 4.
    const auto red = static_cast<std::uint32_t>((x * 2) & 0xFF);
    const auto green = static_cast<std::uint32_t>((y * 2) & 0xFF);
    return 0xFF000000u | (red << 16) | (green << 8) | 0x40u;
}

base::Picture quarter_red() {
    auto image = std::make_shared<base::Image>();
    image->width = quarter_red_width;
    image->height = quarter_red_height;
    // Every pixel starts blue; each row's first quarter, 600 of 2400 pixels, is then overwritten
    // with red.
    image->pixels.resize(static_cast<std::size_t>(quarter_red_width) * quarter_red_height,
                         0xFF0000FFu);
    for (int y = 0; y < quarter_red_height; ++y)
        std::fill_n(image->pixels.begin() + static_cast<std::ptrdiff_t>(y) * quarter_red_width,
                    quarter_red_width / 4, 0xFFFF0000u);
    return image;
}

base::Picture make_gradient(int width_px, int height_px) {
    auto image = std::make_shared<base::Image>();
    image->width = width_px;
    image->height = height_px;
    image->pixels.reserve(static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px));
    for (int y = 0; y < height_px; ++y)
        for (int x = 0; x < width_px; ++x)
            image->pixels.push_back(gradient_pixel(x, y));
    // A zero width or height leaves no pixels, so the corner marker is set only when a pixel
    // exists.
    if (!image->pixels.empty())
        image->pixels.front() = corner_pixel;
    return image;
}

content::TestContent picture_content() {
    content::TestContent c = content::built_in_content();
    set_picture_flag(c, picture_item, "1");
    auto& slot = c.Graphika[picture_item];
    slot.picture =
        make_gradient(base::twips_to_pixels(slot.width), base::twips_to_pixels(slot.height));
    return c;
}

void set_picture_flag(content::TestContent& content, int item, const std::string& flag) {
    std::vector<std::string> flags = content.Spis_graf.entries();
    // An item at or past the end grows the list to item+1 entries of "0"; item 5 on a three-entry
    // list adds three.
    if (flags.size() <= static_cast<std::size_t>(item))
        flags.resize(static_cast<std::size_t>(item) + 1, "0");
    flags[static_cast<std::size_t>(item)] = flag;
    content.Spis_graf = content::TextList(std::move(flags));
}

void add_items(content::TestContent& content, int count) {
    for (std::size_t side = 0; side < 2; ++side) {
        std::vector<std::string> phrases = content.Danni[side].entries();
        // Numbering continues after the existing phrases, and a count no larger than the list
        // leaves it unchanged.
        for (int k = static_cast<int>(phrases.size()) + 1; k <= count; ++k)
            phrases.push_back((side == 0 ? "Израз " : "Отговор ") + std::to_string(k));
        content.Danni[side] = content::TextList(std::move(phrases));
    }
}

} // namespace kiv::test_support
