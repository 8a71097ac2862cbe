#pragma once

#include "base/types.h"
#include "content/content.h"

#include <cstdint>
#include <string>

namespace kiv::test_support {

// The item of picture_content() that has a picture.
constexpr int picture_item = 3;
// The top-left pixel of every made-up picture: no gradient pixel has it, so it
// shows where the picture's corner landed.
constexpr std::uint32_t corner_pixel = 0xFFFF00FF;

// A picture whose every other pixel tells its place: red grows with x, green
// with y, blue is fixed.
base::Picture make_gradient(int width_px, int height_px);
std::uint32_t gradient_pixel(int x, int y);

// A teacher's picture far larger than any picture area and screen: its left
// quarter red, the rest blue, so that where the colours meet tells the scale
// and whether all of it is shown.
constexpr int quarter_red_width = 2400;
constexpr int quarter_red_height = 1200;
base::Picture quarter_red();

// The built-in content with flag "1" for picture_item and, in its slot, a
// gradient exactly as large as the slot.
content::TestContent picture_content();

// Replaces the picture flag of an item, lengthening the flag list with "0"
// flags when the item lies beyond it.
void set_picture_flag(content::TestContent& content, int item, const std::string& flag);

// Lengthens both phrase lists to count items with made-up phrases, so that
// items past the built-in 25 can be selected.
void add_items(content::TestContent& content, int count);

} // namespace kiv::test_support
