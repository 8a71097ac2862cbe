#pragma once

// The control models speak of colours, fonts, rectangles, twips and pictures
// in the words every layer shares (base/), and use them unqualified as their
// own.
#include "base/picture_decoder.h"
#include "base/twips.h"
#include "base/types.h"

namespace kiv::toolkit {

using base::blue_of;
using base::Colour;
using base::cyrillic_charset;
using base::Font;
using base::green_of;
using base::Image;
using base::Picture;
using base::PictureDecoder;
using base::pixels_to_twips;
using base::points_to_pixels;
using base::Rect;
using base::red_of;
using base::rgb;
using base::twips_per_pixel;
using base::twips_to_pixels;

} // namespace kiv::toolkit
