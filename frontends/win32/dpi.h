#pragma once

#include <cmath>

namespace kiv::toolkit::win32 {

// The dots per inch at which one logical pixel is one device pixel.
constexpr int standard_dpi = 96;

// The one conversion from the models' twips (1/1440 inch) to the device pixels
// of a screen with the given dots per inch, rounded to the nearest pixel. At
// 96 dpi this is base::twips_to_pixels.
constexpr int twips_to_device(int twips, int dpi) {
    const long long scaled = static_cast<long long>(twips) * dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + 720) / 1440 : -((-scaled + 720) / 1440));
}

// A font size in points as a character height in device pixels, and back: the
// size a font of that height really has.
inline int points_to_device(double points, int dpi) {
    return static_cast<int>(std::lround(points * dpi / 72.0));
}
inline double device_to_points(int pixels, int dpi) {
    return pixels * 72.0 / dpi;
}

} // namespace kiv::toolkit::win32
