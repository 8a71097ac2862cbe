// The picture area and the enlarged view on real widgets: a content whose
// item 3 has a picture, the learner's clicks on the list row and on the area,
// and the pixels that then show.
#include "base/twips.h"
#include "frontends/qt/picture_box_view.h"
#include "frontends/qt/window_view.h"
#include "run/kiv.h"
#include "run/pictures_window.h"
#include "support/picture_content.h"
#include "support/qt_helpers.h"
#include "support/qt_program.h"
#include "toolkit/picture_fit.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using kiv::base::twips_to_pixels;
using kiv::test_support::corner_pixel;
using kiv::test_support::gradient_pixel;
using kiv::test_support::picture_item;
using kiv::toolkit::qt::PictureWidget;
using kiv::toolkit::qt::WindowView;

class TestPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void area_shows_the_top_left_part_of_the_picture();
    void click_on_the_area_shows_the_whole_slot();
    void main_window_stays_usable_while_the_view_is_open_data();
    void main_window_stays_usable_while_the_view_is_open();
    void closed_view_comes_back_hidden();
    void fitted_area_shows_the_whole_picture();
    void fitted_enlarged_view_stays_on_the_screen();

private:
    void click_left_item(int item);
    void open_enlarged_view();
    [[nodiscard]] PictureWidget* area() const;
    [[nodiscard]] WindowView* pictures_view() const;
    void save_screenshot(const QString& name) const;

    kiv::content::TestContent m_content;
    // A teacher's test whose picture is far larger than the area.
    kiv::content::TestContent m_fitted_content;
    kiv::test_support::QtProgram m_app;
    QPointer<WindowView> m_pictures_view;
    int m_pictures_views_made = 0;
};

namespace {

QRgb seen(QWidget& widget, QPoint at) {
    return widget.grab().toImage().pixel(at);
}

// The teacher's picture, far larger than the area and the screen.
constexpr int fitted_width = kiv::test_support::quarter_red_width;
constexpr int fitted_height = kiv::test_support::quarter_red_height;
using kiv::test_support::quarter_red;

bool is_red(QRgb p) {
    return qRed(p) > 200 && qBlue(p) < 60 && qGreen(p) < 60;
}
bool is_blue(QRgb p) {
    return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
}

// The picture as a widget shows it: where it is drawn is where the shared
// arithmetic puts it, all of it is there, and a row through its middle is a
// quarter red and three quarters blue.
void check_fitted(kiv::toolkit::qt::PictureWidget& widget) {
    const QRect inside = widget.contentsRect();
    const kiv::base::Rect expected =
        kiv::toolkit::picture_place(kiv::toolkit::PictureFit::Shrink, fitted_width, fitted_height,
                                    inside.width(), inside.height());
    const QRect place = widget.picture_rect();
    QCOMPARE(place, QRect(inside.left() + expected.left, inside.top() + expected.top,
                          expected.width, expected.height));
    QVERIFY(inside.contains(place));
    QVERIFY(place.width() < fitted_width);

    const QImage shot = widget.grab().toImage();
    int red = 0;
    int blue = 0;
    const int y = place.center().y();
    for (int x = place.left(); x <= place.right(); ++x) {
        red += is_red(shot.pixel(x, y)) ? 1 : 0;
        blue += is_blue(shot.pixel(x, y)) ? 1 : 0;
    }
    // One column where the colours meet may be a mix of both.
    QVERIFY2(std::abs(red - place.width() / 4) <= 1 && std::abs(blue - place.width() * 3 / 4) <= 1,
             qPrintable(
                 QStringLiteral("%1 red and %2 blue of %3").arg(red).arg(blue).arg(place.width())));
    // The corners are the picture's own: red at the left, blue at the right.
    QVERIFY(is_red(shot.pixel(place.topLeft())) && is_red(shot.pixel(place.bottomLeft())));
    QVERIFY(is_blue(shot.pixel(place.topRight())) && is_blue(shot.pixel(place.bottomRight())));
    // Centred: what is left around it is the box's background.
    QVERIFY(std::abs((place.top() - inside.top()) - (inside.bottom() - place.bottom())) <= 1);
    QVERIFY(std::abs((place.left() - inside.left()) - (inside.right() - place.right())) <= 1);
    if (place.top() > inside.top()) {
        const QRgb above = shot.pixel(place.center().x(), inside.top());
        QVERIFY(!is_red(above) && !is_blue(above));
    }
}

} // namespace

void TestPictures::initTestCase() {
    kiv::test_support::QtProgram::prepare_application();
    m_content = kiv::test_support::picture_content();
    m_fitted_content = m_content;
    m_fitted_content.fit_pictures = true;
    auto& slot = m_fitted_content.Graphika[picture_item];
    slot.picture = quarter_red();
    slot.width = kiv::base::pixels_to_twips(fitted_width);
    slot.height = kiv::base::pixels_to_twips(fitted_height);
}

void TestPictures::init() {
    const bool fitted = QByteArray(QTest::currentTestFunction()).startsWith("fitted");
    KIV_STEP(m_app.start(fitted ? m_fitted_content : m_content));
    // The load step selects the first left phrase and with it makes the
    // pictures window, hidden.
    m_pictures_views_made = 0;
    if (const kiv::toolkit::Window* made_at_load = m_app.kiv().pictures_window()) {
        m_pictures_view = m_app.program().desktop().view(*made_at_load);
        ++m_pictures_views_made;
    }
    // Runs after the program's own listener, which gave the window its view.
    m_app.kiv().window_created.connect([this](kiv::toolkit::Window& window) {
        if (window.name() == "Kiv_Graphika") {
            m_pictures_view = m_app.program().desktop().view(window);
            ++m_pictures_views_made;
        }
    });
}

void TestPictures::cleanup() {
    m_app.end();
    QVERIFY(m_pictures_view.isNull());
}

PictureWidget* TestPictures::area() const {
    return m_app.view().findChild<PictureWidget*>(QStringLiteral("Grafika(0)"));
}

WindowView* TestPictures::pictures_view() const {
    return m_pictures_view.data();
}

void TestPictures::click_left_item(int item) {
    auto* list = m_app.view().findChild<QListWidget*>(QStringLiteral("Slowo(0)"));
    QVERIFY(list);
    int row = -1;
    for (int r = 0; r < m_app.kiv().dum_N[0].count(); ++r)
        if (m_app.kiv().dum_N[0].text(r) == std::to_string(item))
            row = r;
    QVERIFY2(row >= 0, "no left phrase with that id");
    QListWidgetItem* entry = list->item(row);
    list->scrollToItem(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(entry).center());
    QCOMPARE(m_app.kiv().Current_Item, item);
}

void TestPictures::open_enlarged_view() {
    click_left_item(picture_item);
    PictureWidget* a = area();
    QVERIFY(a);
    QTest::mouseClick(a, Qt::LeftButton, {}, a->rect().center());
    QVERIFY(pictures_view());
    QVERIFY(QTest::qWaitForWindowExposed(pictures_view()));
}

void TestPictures::save_screenshot(const QString& name) const {
    // Only on request, under a real X server: the whole screen as the learner
    // sees it.
    const QString dir = qEnvironmentVariable("KIV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(300);
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QVERIFY(screen->grabWindow(0).save(QDir(dir).filePath(name)));
}

void TestPictures::area_shows_the_top_left_part_of_the_picture() {
    PictureWidget* a = area();
    QVERIFY(a);
    QCOMPARE(a->size(), QSize(twips_to_pixels(1575), twips_to_pixels(1335)));
    const QRect inside = a->contentsRect();
    // Start-up selected an item without a picture: plain background.
    QVERIFY(m_app.kiv().Current_Item != picture_item);
    QVERIFY(seen(*a, inside.topLeft()) != corner_pixel);

    click_left_item(picture_item);
    const QImage shot = a->grab().toImage();
    QCOMPARE(shot.pixel(inside.topLeft()), corner_pixel);
    QCOMPARE(shot.pixel(inside.topLeft() + QPoint(1, 0)), gradient_pixel(1, 0));
    // Cut at the area's inside edge: the picture goes on past it.
    const auto* picture = m_content.Graphika[picture_item].picture.get();
    QVERIFY(inside.width() < picture->width && inside.height() < picture->height);
    QCOMPARE(shot.pixel(inside.bottomRight()),
             gradient_pixel(inside.width() - 1, inside.height() - 1));
}

void TestPictures::click_on_the_area_shows_the_whole_slot() {
    QVERIFY(pictures_view());
    QVERIFY(!pictures_view()->isVisible());
    open_enlarged_view();

    WindowView* view = pictures_view();
    QCOMPARE(m_pictures_views_made, 1);
    QCOMPARE(view->windowTitle(), QStringLiteral("https://kiv.example.org - Kiv picture"));
    QVERIFY(view->windowFlags() & Qt::Tool);
    // A window manager frames the window after it shows; the size follows.
    QTRY_COMPARE(view->frameGeometry().size(), QSize(twips_to_pixels(1795), twips_to_pixels(2065)));

    auto* slot = view->findChild<PictureWidget*>(QStringLiteral("Graphika(0)"));
    QVERIFY(slot);
    QVERIFY(slot->isVisible());
    QCOMPARE(slot->geometry(), QRect(0, 0, twips_to_pixels(1695), twips_to_pixels(1815)));
    const auto* picture = m_content.Graphika[picture_item].picture.get();
    QCOMPARE(slot->size(), QSize(picture->width, picture->height));
    const QRect inside = slot->contentsRect();
    const QImage shot = slot->grab().toImage();
    QCOMPARE(shot.pixel(inside.topLeft()), corner_pixel);
    QCOMPARE(shot.pixel(inside.bottomRight()),
             gradient_pixel(inside.width() - 1, inside.height() - 1));
    // The enlarged view shows more of the picture than the area can.
    const QRect area_inside = area()->contentsRect();
    QVERIFY(inside.width() > area_inside.width() && inside.height() > area_inside.height());
    // The store itself is never on screen: its slots have no widget at all.
    QVERIFY(!view->findChild<PictureWidget*>(QStringLiteral("Graphika(3)")));

    save_screenshot(QStringLiteral("pictures.png"));
}

void TestPictures::main_window_stays_usable_while_the_view_is_open_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("view_stays");
    QTest::newRow("right phrase") << 1 << 4 << true;
    QTest::newRow("left phrase") << 0 << 0 << false;
}

void TestPictures::main_window_stays_usable_while_the_view_is_open() {
    QFETCH(int, side);
    QFETCH(int, row);
    QFETCH(bool, view_stays);
    open_enlarged_view();

    auto* list = m_app.view().findChild<QListWidget*>(
        QStringLiteral("Slowo(%1)").arg(QString::number(side)));
    QVERIFY(list);
    QListWidgetItem* entry = list->item(row);
    list->scrollToItem(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(entry).center());
    QCOMPARE(m_app.kiv().Slowo[static_cast<std::size_t>(side)].selected(), row);

    QVERIFY(pictures_view());
    QCOMPARE(pictures_view()->isVisible(), view_stays);
    const QRect inside = area()->contentsRect();
    QCOMPARE(seen(*area(), inside.topLeft()) == corner_pixel, view_stays);
}

void TestPictures::closed_view_comes_back_hidden() {
    open_enlarged_view();
    QPointer<WindowView> first = pictures_view();
    first->close(); // the close box: the model closes and its view goes with it
    QTRY_VERIFY(first.isNull());
    QVERIFY(m_app.kiv().pictures_window() == nullptr);

    click_left_item(7);
    QCOMPARE(m_pictures_views_made, 2);
    QVERIFY(pictures_view());
    QVERIFY(!pictures_view()->isVisible());
    // Item 7 has no picture: the area is blank and a click opens nothing.
    QTest::mouseClick(area(), Qt::LeftButton);
    QVERIFY(!pictures_view()->isVisible());

    click_left_item(picture_item);
    QTest::mouseClick(area(), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(pictures_view()));
    QCOMPARE(m_pictures_views_made, 2);
}

void TestPictures::fitted_area_shows_the_whole_picture() {
    PictureWidget* a = area();
    QVERIFY(a);
    QCOMPARE(a->size(), QSize(twips_to_pixels(1575), twips_to_pixels(1335)));
    click_left_item(picture_item);
    check_fitted(*a);
    // A wide picture in the area leaves room above and below.
    QVERIFY(a->picture_rect().top() > a->contentsRect().top());
}

void TestPictures::fitted_enlarged_view_stays_on_the_screen() {
    open_enlarged_view();
    WindowView* view = pictures_view();
    auto* slot = view->findChild<PictureWidget*>(QStringLiteral("Graphika(0)"));
    QVERIFY(slot);
    // The picture is three times the screen's width: the view takes what the
    // screen has room for, no more, and shows all of the picture in it.
    const QRect work = view->screen()->availableGeometry();
    QVERIFY(fitted_width > work.width());
    QTRY_VERIFY(work.contains(view->frameGeometry()));
    QVERIFY(slot->isVisible());
    QVERIFY(slot->width() > work.width() / 2);
    check_fitted(*slot);
    // Larger than in the area, as an enlarged view should be.
    QVERIFY(slot->picture_rect().width() > area()->picture_rect().width() * 3);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
