#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiv::base {

// R + 256*G + 65536*B, red in the lowest byte; the highest byte is ignored.
using Colour = std::uint32_t;

constexpr Colour rgb(int r, int g, int b) {
    return static_cast<Colour>(r & 0xFF) | (static_cast<Colour>(g & 0xFF) << 8) |
           (static_cast<Colour>(b & 0xFF) << 16);
}
constexpr int red_of(Colour c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int green_of(Colour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blue_of(Colour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

// Charset 204 is the Cyrillic character set of Windows fonts.
constexpr int cyrillic_charset = 204;

struct Font {
    std::string name = "Times New Roman";
    double size_points = 12.0;
    bool bold = false;
    int charset = cyrillic_charset;

    friend bool operator==(const Font&, const Font&) = default;
};

// Every position and size of the models is in twips (1/1440 inch).
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// A decoded picture: 0xAARRGGBB pixels, row by row. Picture boxes share one
// image through a shared pointer; nothing copies or converts the pixels.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
using Picture = std::shared_ptr<const Image>;

} // namespace kiv::base
