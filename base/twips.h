#pragma once

namespace kiv::base {

// At 96 logical dots per inch one pixel is 15 twips; the platform scales
// logical pixels for high-DPI screens, so this is the only conversion.
constexpr int twips_per_pixel = 15;

constexpr int twips_to_pixels(int twips) {
    // Round to nearest, also for negative positions.
    return twips >= 0 ? (twips + twips_per_pixel / 2) / twips_per_pixel
                      : -((-twips + twips_per_pixel / 2) / twips_per_pixel);
}
constexpr int pixels_to_twips(int pixels) {
    return pixels * twips_per_pixel;
}

// Points to logical pixels at 96 dpi: 12 pt is 16 px.
constexpr double points_to_pixels(double points) {
    return points * 96.0 / 72.0;
}

} // namespace kiv::base
