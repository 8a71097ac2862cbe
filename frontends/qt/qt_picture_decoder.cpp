#include "frontends/qt/qt_picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <limits>
#include <memory>

namespace kiv::toolkit::qt {

QtPictureDecoder::Result QtPictureDecoder::decode(std::span<const std::uint8_t> bytes,
                                                  std::int64_t max_pixels) const {
    Result r;
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Qt reads more kinds than a test may hold; the others are refused as
    // not a picture, whatever their content.
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg" && format != "jpg" && format != "bmp" &&
        format != "gif") {
        r.outcome = Outcome::NotAPicture;
        return r;
    }
    QSize size = reader.size();
    // Qt tells a top-down BMP (one stored from its first row on) by the
    // negative height of its header, and decodes it the right way up.
    if (format == "bmp" && size.height() < 0 && size.height() > std::numeric_limits<int>::min())
        size.setHeight(-size.height());
    if (!size.isValid() || size.isEmpty()) {
        r.outcome = Outcome::Damaged;
        return r;
    }
    r.width = size.width();
    r.height = size.height();
    if (std::int64_t{size.width()} * size.height() > max_pixels) {
        r.outcome = Outcome::TooManyPixels;
        return r;
    }
    // Qt's own bound on one image's memory, kept a little above ours: a
    // 16-bit PNG with alpha is read into eight bytes a pixel.
    constexpr std::int64_t kWidestPixelBytes = 8;
    QImageReader::setAllocationLimit(
        static_cast<int>(max_pixels * kWidestPixelBytes / (1024 * 1024) + 16));
    QImage image = reader.read();
    if (image.isNull() || image.size() != size) {
        r.outcome = Outcome::Damaged;
        return r;
    }
    image.convertTo(QImage::Format_ARGB32);
    auto picture = std::make_shared<base::Image>();
    picture->width = image.width();
    picture->height = image.height();
    picture->pixels.resize(static_cast<std::size_t>(image.width()) *
                           static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::copy(line, line + image.width(),
                  picture->pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width());
    }
    r.outcome = Outcome::Decoded;
    r.picture = std::move(picture);
    return r;
}

} // namespace kiv::toolkit::qt
