#pragma once

#include "base/types.h"

#include <cstdint>
#include <span>

namespace kiv::base {

// Turns the bytes of a PNG, JPEG, BMP or GIF file into a picture. Each front
// end has its own (QImageReader; the Windows Imaging Component), so that the
// core decodes nothing itself; tests use a tiny one of their own.
class PictureDecoder {
public:
    enum class Outcome {
        Decoded,
        NotAPicture,   // none of the four kinds
        TooManyPixels, // the header says more than max_pixels; nothing decoded
        Damaged,       // the header is readable, the pixels are not
    };
    struct Result {
        Outcome outcome = Outcome::NotAPicture;
        base::Picture picture; // set when Decoded: 0xAARRGGBB, row by row
        int width = 0;         // from the header, when it could be read
        int height = 0;
    };

    virtual ~PictureDecoder() = default;
    // The pixel count is checked against max_pixels from the header, before
    // any pixel is decoded.
    [[nodiscard]] virtual Result decode(std::span<const std::uint8_t> bytes,
                                        std::int64_t max_pixels) const = 0;
    // False for work that never shows a picture: a test loaded for it reads
    // and decodes none of its pictures.
    [[nodiscard]] virtual bool wants_pictures() const { return true; }
};

// A decoder for builds and checks that show no pictures: every file is
// refused as not a picture.
class NoPictureDecoder : public PictureDecoder {
public:
    [[nodiscard]] Result decode(std::span<const std::uint8_t>, std::int64_t) const override {
        return {};
    }
};

// For work that never shows a picture (re-grading records): the test's
// pictures are left unread, as if it had none; nothing is decoded.
class PicturesNotWanted : public PictureDecoder {
public:
    [[nodiscard]] Result decode(std::span<const std::uint8_t>, std::int64_t) const override {
        return {};
    }
    [[nodiscard]] bool wants_pictures() const override { return false; }
};

} // namespace kiv::base
