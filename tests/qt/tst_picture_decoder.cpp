// Qt's decoder of a test's pictures: the four kinds, exact pixels, the pixel
// count refused from the header, and the picture sample loaded for real.
#include "content/files/load_test_file.h"
#include "content/files/text_checks.h"
#include "frontends/qt/qt_picture_decoder.h"
#include "support/large_png.h"
#include "support/sample_pictures.h"

#include <QGuiApplication>
#include <QTest>
#include <string>

using kiv::base::PictureDecoder;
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
    // while Qt reads it). kiv.exe's decoder gets the same bytes.
    void acceptsTheLargest16BitPicture() {
        constexpr int side = 4096;
        const std::vector<std::uint8_t> png =
            kiv::test_support::one_colour_rgba16_png(side, 0x3333, 0x6666, 0x9999, 0xFFFF);
        QCOMPARE(png[24], std::uint8_t{16}); // the IHDR's bit depth
        const auto r = QtPictureDecoder().decode(png, std::int64_t{side} * side);
        QCOMPARE(r.outcome, PictureDecoder::Outcome::Decoded);
        QCOMPARE(r.picture->width, side);
        QCOMPARE(r.picture->height, side);
        QCOMPARE(r.picture->pixels.front(), 0xFF336699u);
        QCOMPARE(r.picture->pixels.back(), 0xFF336699u);
    }

    // A BMP stored from its top row down (negative height), the right way up.
    void acceptsATopDownBmp() {
        const auto top_down = QtPictureDecoder().decode(pictures::bmp_top_down_2x2, 100);
        QCOMPARE(top_down.outcome, PictureDecoder::Outcome::Decoded);
        QCOMPARE(top_down.picture->height, 2);
        QCOMPARE(top_down.picture->pixels, pictures::expected_top_down_2x2);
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
