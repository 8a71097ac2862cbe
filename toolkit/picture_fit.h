#pragma once

#include "toolkit/base_names.h"

namespace kiv::toolkit {

// How a picture box shows a picture that may be larger than it is.
enum class PictureFit {
    // Unscaled, its top-left corner at the box's top-left corner, cut off at
    // the box's edges: the program's own design.
    Crop,
    // Whole: a picture larger than the box is scaled down to fit inside it,
    // keeping its proportions; a smaller one keeps its size (a teacher's
    // small picture is never blown up into a blur). Centred either way.
    Shrink,
};

// Where a picture of width × height goes in a box of box_width × box_height,
// all in the same unit (pixels of the screen it is drawn on), relative to
// the box's top-left corner. A scaled picture is at least 1 × 1.
Rect picture_place(PictureFit fit, int width, int height, int box_width, int box_height);

// The picture scaled down to width × height (each at most the picture's own),
// every new pixel the average of the pixels it covers, weighed by their
// opacity so that a transparent pixel lends no colour to its neighbour.
Image shrink_image(const Image& image, int width, int height);

} // namespace kiv::toolkit
