#pragma once

#include "base/picture_decoder.h"

namespace kiv::toolkit::qt {

// Pictures of a test file decoded by Qt's image readers: PNG, JPEG, BMP and
// GIF only, the size read from the header and checked before any pixel is.
class QtPictureDecoder : public base::PictureDecoder {
public:
    [[nodiscard]] Result decode(std::span<const std::uint8_t> bytes,
                                std::int64_t max_pixels) const override;
};

} // namespace kiv::toolkit::qt
