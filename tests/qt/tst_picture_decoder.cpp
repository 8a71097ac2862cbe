// Qt's decoder of a test's pictures: the four kinds, exact pixels, the pixel
// count refused from the header, and the picture sample loaded for real.
#include "content/files/load_test_file.h"
#include "content/files/text_checks.h"
#include "support/sample_pictures.h"
#include "toolkit/qt/qt_picture_decoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <string>

using kiv::toolkit::PictureDecoder;
using kiv::toolkit::qt::QtPictureDecoder;
namespace pictures = kiv::test_support::pictures;

Q_DECLARE_METATYPE(std::vector<std::uint8_t>)
Q_DECLARE_METATYPE(PictureDecoder::Outcome)

class TestPictureDecoder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesEachKind_data() {
        QTest::addColumn<std::vector<std::uint8_t>>("bytes");
        QTest::addColumn<bool>("exact");
        QTest::newRow("png") << pictures::png_3x2 << true;
        QTest::newRow("bmp") << pictures::bmp_3x2 << true;
        QTest::newRow("gif") << pictures::gif_3x2 << true;
        QTest::newRow("jpeg") << pictures::jpeg_3x2 << false; // lossy: size only
    }
    void decodesEachKind() {
        QFETCH(std::vector<std::uint8_t>, bytes);
        QFETCH(bool, exact);
        const auto r = QtPictureDecoder().decode(bytes, 100);
        QCOMPARE(r.outcome, PictureDecoder::Outcome::Decoded);
        QVERIFY(r.picture);
        QCOMPARE(r.picture->width, 3);
        QCOMPARE(r.picture->height, 2);
        QCOMPARE(r.picture->pixels.size(), std::size_t{6});
        if (exact)
            for (int i = 0; i < 6; ++i)
                QCOMPARE(r.picture->pixels[static_cast<std::size_t>(i)], pictures::expected_3x2[i]);
    }

    void refusesWhatItMustNotDecode_data() {
        QTest::addColumn<std::vector<std::uint8_t>>("bytes");
        QTest::addColumn<qint64>("max_pixels");
        QTest::addColumn<PictureDecoder::Outcome>("outcome");
        QTest::newRow("huge header") << pictures::png_huge_header << qint64{1 << 24}
                                     << PictureDecoder::Outcome::TooManyPixels;
        QTest::newRow("over the limit")
            << pictures::png_3x2 << qint64{5} << PictureDecoder::Outcome::TooManyPixels;
        QTest::newRow("text") << std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'} << qint64{100}
                              << PictureDecoder::Outcome::NotAPicture;
        // An image kind Qt reads but a test may not hold.
        const std::string xpm = "/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #ff0000\", "
                                "\"a\"};\n";
        QTest::newRow("xpm") << std::vector<std::uint8_t>(xpm.begin(), xpm.end()) << qint64{100}
                             << PictureDecoder::Outcome::NotAPicture;
        QTest::newRow("cut off") << pictures::png_truncated << qint64{100}
                                 << PictureDecoder::Outcome::Damaged;
    }
    void refusesWhatItMustNotDecode() {
        QFETCH(std::vector<std::uint8_t>, bytes);
        QFETCH(qint64, max_pixels);
        QFETCH(PictureDecoder::Outcome, outcome);
        const auto r = QtPictureDecoder().decode(bytes, max_pixels);
        QCOMPARE(r.outcome, outcome);
        QVERIFY(!r.picture);
    }

    // What Kiv's limits allow is shown, whatever Qt's own defaults: the
    // largest picture in 16 bits a channel with alpha (eight bytes a pixel
    // while Qt reads it).
    void acceptsTheLargest16BitPicture() {
        constexpr int side = 4096;
        QImage wide(side, side, QImage::Format_RGBA64);
        wide.fill(QColor(0x33, 0x66, 0x99));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(wide.save(&buffer, "PNG"));
        QCOMPARE(static_cast<unsigned char>(png[24]), 16u); // the IHDR's bit depth
        const auto r = QtPictureDecoder().decode(
            std::span(reinterpret_cast<const std::uint8_t*>(png.constData()),
                      static_cast<std::size_t>(png.size())),
            std::int64_t{side} * side);
        QCOMPARE(r.outcome, PictureDecoder::Outcome::Decoded);
        QCOMPARE(r.picture->width, side);
        QCOMPARE(r.picture->pixels.back(), 0xFF336699u);
    }

    // A BMP stored from its top row down (negative height), the right way up.
    void acceptsATopDownBmp() {
        // 2 × 2, 32 bits a pixel, rows from the top: red, green / blue, white.
        std::vector<std::uint8_t> bmp{'B', 'M', 70, 0, 0, 0, 0, 0, 0,  0,    54,   0,    0,
                                      0,   40,  0,  0, 0, 2, 0, 0, 0,  0xFE, 0xFF, 0xFF, 0xFF,
                                      1,   0,   32, 0, 0, 0, 0, 0, 16, 0,    0,    0};
        bmp.resize(54, 0);
        for (const std::uint32_t bgra : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFFFFu})
            for (int shift = 0; shift < 32; shift += 8)
                bmp.push_back(static_cast<std::uint8_t>(bgra >> shift));
        const auto top_down = QtPictureDecoder().decode(bmp, 100);
        QCOMPARE(top_down.outcome, PictureDecoder::Outcome::Decoded);
        QCOMPARE(top_down.picture->height, 2);
        QCOMPARE(top_down.picture->pixels,
                 (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}));
    }

    void hugeHeaderNamesItsSize() {
        const auto r = QtPictureDecoder().decode(pictures::png_huge_header, 1 << 24);
        QCOMPARE(r.width, 100000);
        QCOMPARE(r.height, 100000);
    }

    void pictureSampleLoads() {
        const std::string path = std::string(KIV_SOURCE_DIR) + "/examples/vrahove-na-balgariya.kiv";
        const auto result = kiv::content::files::load_test_file(path, QtPictureDecoder());
        QVERIFY2(result.content, result.errors.empty()
                                     ? "no test"
                                     : kiv::content::files::describe(result.errors[0]).c_str());
        const auto& slot = result.content->Graphika[1];
        QVERIFY(slot.picture);
        QCOMPARE(slot.picture->width, 120);
        QCOMPARE(slot.width, 120 * 15);
        QCOMPARE(slot.height, 90 * 15);
        // The sky at the top-left corner is light blue, opaque.
        const std::uint32_t corner = slot.picture->pixels.front();
        QCOMPARE(corner >> 24, 0xFFu);
        QVERIFY(((corner >> 16) & 0xFF) < (corner & 0xFF));
    }
};

QTEST_MAIN(TestPictureDecoder)
#include "tst_picture_decoder.moc"
