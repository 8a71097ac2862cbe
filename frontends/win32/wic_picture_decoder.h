#pragma once

#include "base/picture_decoder.h"

namespace kiv::toolkit::win32 {

// Pictures of a test file decoded by the Windows Imaging Component: PNG,
// JPEG, BMP and GIF only, the size read from the frame and checked before any
// pixel is copied, the pixels converted to 32-bit BGRA. Needs only ole32,
// which every Windows has; no <windows.h> in this header.
class WicPictureDecoder : public base::PictureDecoder {
public:
    [[nodiscard]] Result decode(std::span<const std::uint8_t> bytes,
                                std::int64_t max_pixels) const override;
};

} // namespace kiv::toolkit::win32
