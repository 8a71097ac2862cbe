// Opening a teacher's test file through the program's real start: each sample
// of examples/ shown and graded on real widgets, and the built kiv program run
// as a process on good and bad files for its exit status and what it prints.
#include "app/common/start_plan.h"
#include "app/qt/error_box.h"
#include "app/qt/program.h"
#include "content/files/load_test_file.h"
#include "frontends/qt/picture_box_view.h"
#include "frontends/qt/qt_picture_decoder.h"
#include "frontends/qt/window_view.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "support/qt_helpers.h"
#include "support/qt_kiv_process.h"
#include "support/qt_program.h"
#include "support/scratch_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using kiv::test_support::click_row;
using kiv::test_support::control_widget;
using kiv::test_support::qtext;

namespace {

// Appends the name as given to the examples folder of the source tree, adding no separator.
// KIV_SOURCE_DIR is joined to the literal at compile time, so it must expand to a string literal.
QString sample(const QString& name) {
    return QStringLiteral(KIV_SOURCE_DIR "/examples/") + name;
}

// The row of a list that shows the text, -1 if none.
int row_showing(const QListWidget& list, const QString& text) {
    // A plain scan from the top, so with two rows reading alike the lower row number wins. Callers
    // that need a row check for -1 themselves or pass it on unchecked.
    for (int r = 0; r < list.count(); ++r)
        if (list.item(r)->text() == text)
            return r;
    return -1;
}

using Ran = kiv::test_support::KivRun;

// The built program in the folder given, on the offscreen platform or with
// no display at all.
Ran run_kiv(const QStringList& args, const QString& folder, bool display) {
    // Tests pass m_dir.path() as the folder, so bare names such as "same-left.kiv" in the
    // arguments refer to the files initTestCase writes there. KIV_PROGRAM must expand to a string
    // literal naming the built program.
    return kiv::test_support::run_kiv_process(QStringLiteral(KIV_PROGRAM), args, folder, display);
}

} // namespace

// Qt Test calls initTestCase once, then each remaining private slot in declared order. Each slot
// with a _data twin runs once per row that the twin adds, reading its columns through QFETCH.
// Every test shares m_dir, so files written by one test stay there for the next.
class TestTestFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Must run before any test that names the bad files or the Cyrillic folder, since those are
    // only created here.
    void initTestCase();

    void sample_shows_and_grades_data();
    void sample_shows_and_grades();
    void picture_of_the_sample_shows_in_the_area();
    void carried_pictures_show_in_the_area_data();
    void carried_pictures_show_in_the_area();
    void program_on_the_command_line_data();
    void program_on_the_command_line();
    void convert_writes_a_kiv_file_data();
    void convert_writes_a_kiv_file();
    // Takes its rows from carried_pictures_show_in_the_area_data rather than listing the same two
    // samples again.
    void convert_writes_the_carried_pictures_data();
    void convert_writes_the_carried_pictures();
    void convert_never_writes_over_its_input();
    void screenshot_never_writes_over_a_file();
    void bad_file_starts_no_window();
    void error_box_names_kiv_and_shows_the_text();

private:
    // Holds the bad files, the Cyrillic copy and every converted or screenshot output. All of them
    // go when the object is destroyed, so no test can rely on files from an earlier run of the
    // suite.
    QTemporaryDir m_dir;
};

void TestTestFiles::initTestCase() {
    kiv::test_support::QtProgram::prepare_application();
    // If the folder could not be made, every path built from it below would point nowhere, so stop
    // here.
    QVERIFY(m_dir.isValid());
    // Bad files, each with one fault a teacher may make.
    const std::filesystem::path dir(m_dir.path().toStdU16String());
    using kiv::test_support::put_file;
    put_file(dir / "not-toml.kiv", "title = \"Тест\nleft = \n");
    put_file(dir / "empty-phrase.kiv",
             "title = \"Т\"\ninstruction = \"и\"\n[[pair]]\nleft = \"\"\nright = \"б\"\n");
    put_file(dir / "same-left.kiv",
             "title = \"Т\"\ninstruction = \"и\"\n[[pair]]\nleft = \"а\"\nright = \"б\"\n"
             "[[pair]]\nleft = \"а\"\nright = \"в\"\n");
    put_file(dir / "outside.kiv",
             "title = \"Т\"\ninstruction = \"и\"\n[[pair]]\nleft = \"а\"\nright = \"б\"\n"
             "picture = \"../x.png\"\n");
    // Same layout as outside.kiv, so the error is at 6:11 too, but the path stays inside the
    // folder and names a file that is absent.
    put_file(dir / "missing-picture.kiv",
             "title = \"Т\"\ninstruction = \"и\"\n[[pair]]\nleft = \"а\"\nright = \"б\"\n"
             "picture = \"няма.png\"\n");
    // A good test in a folder with Cyrillic letters and spaces.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("моите тестове")));
    // QFile::copy refuses an existing destination, which holds here because m_dir is new for each
    // run. The copy is the 6-pair capitals test, as the "check Cyrillic path" row counts it.
    QVERIFY(QFile::copy(sample(QStringLiteral("capitals.kiv")),
                        m_dir.filePath(QStringLiteral("моите тестове/столици на Европа.kiv"))));
}

void TestTestFiles::sample_shows_and_grades_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    // Lines whose right phrase is another left phrase's row of the same answer.
    QTest::addColumn<int>("shared_rows");
    // Each capital appears once, so every chosen row is the pair's own and none is crossed.
    QTest::newRow("English") << "capitals.kiv"
                             << "European capitals" << 0;
    // Each answer belongs to two words: every line takes the other's row.
    QTest::newRow("one answer for several") << "chasti-na-rechta.kiv"
                                            << "Части на речта" << 6;
    QTest::newRow("pictures") << "vrahove-na-balgariya.kiv"
                              << "Върхове на България" << 0;
    QTest::newRow("pictures embedded in Moodle XML") << "znamena.moodle.xml"
                                                     << "Знамена и столици" << 0;
    QTest::newRow("QTI package") << "znamena.qti.zip"
                                 << "Знамена и столици" << 0;
}

// Opens the sample through plan_start as the program would, then matches every authored pair
// through the real list widgets. It counts how many matches land on a row numbered for another
// pair, and expects the grade to be 100% after all of them.
void TestTestFiles::sample_shows_and_grades() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(int, shared_rows);
    const kiv::toolkit::qt::QtPictureDecoder decoder;
    const std::string path = sample(file).toStdString();
    // The list holds the arguments after the program name. A file that loads leaves err empty and
    // gives both a run flag and content.
    kiv::app::StartPlan plan = kiv::app::plan_start({path}, decoder);
    QVERIFY2(plan.err.empty(), plan.err.c_str());
    QVERIFY(plan.run && plan.content);
    // Loading the file a second time gives the authored pairs independently of what the window
    // shows, so the lists can be checked against the file itself.
    const auto authored = kiv::content::files::load_test_file(path, decoder).authored;
    QVERIFY(authored);

    kiv::app::Program program(*plan.content);
    QWidget& view = program.main_view();
    // Clicks and grabs need a window that is on screen. Waiting here keeps the lookups and clicks
    // below from acting on a window that is not yet shown.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Only the end of the window title is compared, so whatever precedes the test's title is left
    // unchecked.
    QVERIFY2(view.windowTitle().endsWith(title), qPrintable(view.windowTitle()));
    // Controls are found by these object names: two phrase lists, the list of joined lines, and
    // the label that shows the result.
    auto* left = control_widget<QListWidget>(view, "Slowo(0)");
    auto* right = control_widget<QListWidget>(view, "Slowo(1)");
    auto* lines = control_widget<QListWidget>(view, "Slowo(2)");
    auto* result = control_widget<QLabel>(view, "Ndapis");
    QVERIFY(left && right && lines && result);
    const auto pairs = static_cast<int>(authored->pairs.size());
    // For capitals.kiv, which --check reports as 6 pairs with 0 left-only and 1 right-only phrase,
    // the left list has 6 rows and the right list has 7.
    QCOMPARE(left->count(), pairs + static_cast<int>(authored->left_only.size()));
    QCOMPARE(right->count(), pairs + static_cast<int>(authored->right_only.size()));
    for (const auto& p : authored->pairs) {
        QVERIFY(row_showing(*left, qtext(p.left)) >= 0);
        QVERIFY(row_showing(*right, qtext(p.right)) >= 0);
    }

    // Every left phrase with a row that reads like its partner, another
    // phrase's row where the same answer is offered again: the learner cannot
    // tell those rows apart, and each is right.
    const auto& right_ids = program.kiv().dum_N[1];
    int crossed = 0;
    // k runs from 1 so it can be compared with those row numbers; the pair itself sits at index
    // k-1.
    for (int k = 1; k <= pairs; ++k) {
        const auto& p = authored->pairs[static_cast<std::size_t>(k - 1)];
        click_row(*left, row_showing(*left, qtext(p.left)));
        int row = -1;
        // This takes the first row that reads p.right, then moves to any later such row numbered
        // for another pair. Example: if rows 2 (numbered "3") and 5 (numbered "1") both read
        // alike, then for k=1 the loop stays on row 2, and for k=3 it moves to row 5. Both choices
        // are crossed.
        for (int r = 0; r < right->count(); ++r)
            if (right->item(r)->text() == qtext(p.right) &&
                (row < 0 || right_ids.text(r) != std::to_string(k)))
                row = r;
        QVERIFY(row >= 0);
        crossed += right_ids.text(row) != std::to_string(k) ? 1 : 0;
        click_row(*right, row);
        // "Uprawl(0)" is the "Избрах" button: it joins the two selected rows into one line of the
        // lines list.
        QTest::mouseClick(control_widget<QPushButton>(view, "Uprawl(0)"), Qt::LeftButton);
    }
    // With chasti-na-rechta.kiv each answer serves two words, so all six lines take the other
    // word's row, giving 6.
    QCOMPARE(crossed, shared_rows);
    QCOMPARE(lines->count(), pairs);
    // "Оцени" follows the counts as they stood when a button was pressed; one
    // more press of "Избрах", with nothing chosen, re-reads them.
    auto* evaluate = control_widget<QPushButton>(view, "Uprawl(2)");
    // It is still disabled although every pair is joined, because its state follows the counts
    // read when the last line was being added.
    QVERIFY(!evaluate->isEnabled());
    QTest::mouseClick(control_widget<QPushButton>(view, "Uprawl(0)"), Qt::LeftButton);
    // The extra press with no rows selected adds no line: the count stays at the number of pairs.
    QCOMPARE(lines->count(), pairs);
    QVERIFY(evaluate->isEnabled());
    QTest::mouseClick(evaluate, Qt::LeftButton);
    // A full mark shows that the crossed rows were graded right as well, since the learner cannot
    // tell them from the pair's own.
    QCOMPARE(result->text(), QStringLiteral("Верни: 100%"));
}

// Checks that the window shows a sample's own picture in the area, scaled down to fit but keeping
// its proportions and colours.
void TestTestFiles::picture_of_the_sample_shows_in_the_area() {
    const kiv::toolkit::qt::QtPictureDecoder decoder;
    kiv::app::StartPlan plan = kiv::app::plan_start(
        {sample(QStringLiteral("vrahove-na-balgariya.kiv")).toStdString()}, decoder);
    QVERIFY(plan.run && plan.content);
    kiv::app::Program program(*plan.content);
    QWidget& view = program.main_view();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* left = control_widget<QListWidget>(view, "Slowo(0)");
    auto* area = control_widget<kiv::toolkit::qt::PictureWidget>(view, "Grafika(0)");
    QVERIFY(left && area);

    // "Мусала" is item 1: its slot holds vrahove/musala.png as Qt decoded it.
    const auto& picture = plan.content->Graphika[1].picture;
    // A picture with no pixels would make the scaling and pixel comparisons below meaningless.
    QVERIFY(picture && picture->width > 0 && picture->height > 0);
    click_row(*left, row_showing(*left, QStringLiteral("Мусала")));
    QCOMPARE(program.kiv().Current_Item, 1);
    // A teacher's picture, 120 × 90, is a little larger than the area: all
    // of it shows, scaled down, every shown pixel close to the picture's own
    // at the same place (the sample is made of plain areas; only where two
    // meet does smoothing mix them).
    const QRect inside = area->contentsRect();
    // picture_rect and contentsRect are both in the widget's own coordinates, so one can be tested
    // as lying inside the other.
    const QRect place = area->picture_rect();
    QVERIFY(inside.contains(place));
    QVERIFY(place.width() < picture->width);
    // The picture fills the area in one direction at least: either the full width or the full
    // height.
    QVERIFY(place.width() == inside.width() || place.height() == inside.height());
    // Checks that the proportions are kept to within one pixel of rounding. For 120×90 shown 100
    // wide, a height of 75 gives |9000−9000| = 0, and 74 gives 120, which is still allowed. A
    // height of 73 gives 240 > 120 and fails.
    QVERIFY(std::abs(place.width() * picture->height - place.height() * picture->width) <=
            picture->width);
    // grab renders the widget into an image in widget coordinates, the same ones that place uses.
    const QImage shot = area->grab().toImage();
    int close = 0;
    int compared = 0;
    // Every third pixel in both directions is sampled, which is enough to catch a wrong picture or
    // wrong placement without comparing each pixel.
    for (int y = place.top(); y <= place.bottom(); y += 3)
        for (int x = place.left(); x <= place.right(); x += 3) {
            // Maps a shown pixel to the picture pixel at the same relative place by integer
            // scaling. With place 100 wide and picture 120 wide, offset 50 maps to 50·120/100 =
            // 60.
            const int px = (x - place.left()) * picture->width / place.width();
            const int py = (y - place.top()) * picture->height / place.height();
            // Pixels are stored row by row, each holding red, green and blue in bits 16–23, 8–15
            // and 0–7 as the shifts below take them.
            const auto p = picture->pixels[static_cast<std::size_t>(py * picture->width + px)];
            const QRgb s = shot.pixel(x, y);
            // The summed channel difference ranges from 0 to 765. A sum of 24 or less counts as
            // close, which leaves room for smoothing.
            const int d = std::abs(qRed(s) - static_cast<int>((p >> 16) & 0xff)) +
                          std::abs(qGreen(s) - static_cast<int>((p >> 8) & 0xff)) +
                          std::abs(qBlue(s) - static_cast<int>(p & 0xff));
            close += d <= 24 ? 1 : 0;
            ++compared;
        }
    // At least 90% of samples must be close, and there must be more than 500 of them. A 100×75
    // place gives 34·25 = 850 samples, of which 765 must be close.
    QVERIFY2(compared > 500 && close * 10 >= compared * 9,
             qPrintable(QStringLiteral("%1 of %2 pixels close").arg(close).arg(compared)));
}

void TestTestFiles::carried_pictures_show_in_the_area_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("Moodle XML") << QStringLiteral("znamena.moodle.xml");
    QTest::newRow("QTI package") << QStringLiteral("znamena.qti.zip");
}

// The pictures a file carries inside it, decoded by Qt, are those its twin
// has beside it, pixel for pixel, and the area shows them.
void TestTestFiles::carried_pictures_show_in_the_area() {
    // Tests that both the Moodle XML and the QTI package carry the same four pictures as
    // znamena.kiv, and that one of them reaches the screen unchanged.
    QFETCH(QString, file);
    const kiv::toolkit::qt::QtPictureDecoder decoder;
    const auto twin = kiv::content::files::load_test_file(
        sample(QStringLiteral("znamena.kiv")).toStdString(), decoder);
    QVERIFY(twin.content);
    kiv::app::StartPlan plan = kiv::app::plan_start({sample(file).toStdString()}, decoder);
    QVERIFY2(plan.err.empty(), plan.err.c_str());
    QVERIFY(plan.run && plan.content);
    // Items 1 to 4 are the four pairs that --check reports for the znamena samples.
    for (std::size_t k = 1; k <= 4; ++k) {
        const auto& mine = plan.content->Graphika[k].picture;
        const auto& theirs = twin.content->Graphika[k].picture;
        QVERIFY(mine && theirs);
        QCOMPARE(mine->width, theirs->width);
        QCOMPARE(mine->height, theirs->height);
        // Equal pixel vectors mean that Qt decoded identical images from the carried and the
        // separate files.
        QVERIFY(mine->pixels == theirs->pixels);
    }
    kiv::app::Program program(*plan.content);
    QWidget& view = program.main_view();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* left = control_widget<QListWidget>(view, "Slowo(0)");
    auto* area = control_widget<kiv::toolkit::qt::PictureWidget>(view, "Grafika(0)");
    QVERIFY(left && area);
    // "Италия" is item 3: green, white and red from left to right.
    click_row(*left, row_showing(*left, QStringLiteral("Италия")));
    QCOMPARE(program.kiv().Current_Item, 3);
    const auto& picture = plan.content->Graphika[3].picture;
    const QImage shot = area->grab().toImage();
    const QRect inside = area->contentsRect();
    // The shot is read at the same offsets as the picture with no scaling, so the picture is
    // expected at its own size from the top-left of the area's contents.
    for (const QPoint at : {QPoint(10, 30), QPoint(50, 30), QPoint(90, 30)}) {
        const auto expected =
            picture->pixels[static_cast<std::size_t>(at.y() * picture->width + at.x())];
        // Only the colour bits are compared; the top byte, which holds alpha in the grabbed pixel,
        // is masked away.
        QCOMPARE(shot.pixel(inside.topLeft() + at) & 0xffffffu, expected & 0xffffffu);
    }
    // Pins two stripes of the decoded picture to fixed colours, so the comparison above cannot
    // pass on two equally wrong images.
    QCOMPARE(picture->pixels[30 * picture->width + 10] & 0xffffffu, 0x00966eu);
    QCOMPARE(picture->pixels[30 * picture->width + 90] & 0xffffffu, 0xd62612u);
}

// Each row gives the arguments, the exit status, what stdout and stderr must hold, and whether a
// display is offered. See program_on_the_command_line for how out and err are matched.
void TestTestFiles::program_on_the_command_line_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("display");
    const QString capitals = sample(QStringLiteral("capitals.kiv"));
    const QString vrahove = sample(QStringLiteral("vrahove-na-balgariya.kiv"));
    const QString cyrillic = QStringLiteral("моите тестове/столици на Европа.kiv");
    // With no file the program shows its own test. The option makes it exit after painting once,
    // so the run ends by itself with status 0.
    QTest::newRow("built-in test") << QStringList{QStringLiteral("--quit-after-first-paint")} << 0
                                   << QString() << QString() << true;
    QTest::newRow("sample") << QStringList{capitals, QStringLiteral("--quit-after-first-paint")}
                            << 0 << QString() << QString() << true;
    QTest::newRow("Cyrillic path with spaces")
        << QStringList{cyrillic, QStringLiteral("--quit-after-first-paint")} << 0 << QString()
        << QString() << true;
    // --check prints the path as given, followed by the counts on one line. It writes nothing to
    // stderr and needs no window.
    QTest::newRow("check sample")
        << QStringList{QStringLiteral("--check"), vrahove} << 0
        << vrahove +
               QStringLiteral(": наред: 5 двойки, фрази без двойка: 0 вляво и 1 вдясно, обяснения: "
                              "5, картини: 5\n")
        << QString() << true;
    QTest::newRow("check Cyrillic path")
        << QStringList{QStringLiteral("--check"), cyrillic} << 0
        << cyrillic + QStringLiteral(": наред: 6 двойки, фрази без двойка: 0 вляво и 1 "
                                     "вдясно, обяснения: 5, картини: 0\n")
        << QString() << true;
    // A bad file fails --check with status 1, and the error names the file as it was given,
    // relative to m_dir.
    QTest::newRow("check bad file")
        << QStringList{QStringLiteral("--check"), QStringLiteral("same-left.kiv")} << 1 << QString()
        << QStringLiteral("same-left.kiv:6:1: Лявата фраза „а“ се повтаря") << true;
    // A missing file is reported by its name alone; no line or column is given for it.
    QTest::newRow("missing file") << QStringList{QStringLiteral("няма такъв.kiv")} << 1 << QString()
                                  << QStringLiteral("няма такъв.kiv") << true;
    QTest::newRow("not TOML") << QStringList{QStringLiteral("not-toml.kiv")} << 1 << QString()
                              << QStringLiteral("not-toml.kiv:1:") << true;
    QTest::newRow("empty phrase") << QStringList{QStringLiteral("empty-phrase.kiv")} << 1
                                  << QString()
                                  << QStringLiteral(
                                         "empty-phrase.kiv:4:8: Лявата фраза на двойка №1 е празна")
                                  << true;
    QTest::newRow("two left phrases alike")
        << QStringList{QStringLiteral("same-left.kiv")} << 1 << QString()
        << QStringLiteral("same-left.kiv:6:1: Лявата фраза „а“ се повтаря") << true;
    QTest::newRow("picture outside the folder")
        << QStringList{QStringLiteral("outside.kiv")} << 1 << QString()
        << QStringLiteral("outside.kiv:6:11: Пътят до картината „../x.png“ излиза от папката")
        << true;
    QTest::newRow("missing picture")
        << QStringList{QStringLiteral("missing-picture.kiv")} << 1 << QString()
        << QStringLiteral("missing-picture.kiv:6:11: Картината „няма.png“ липсва") << true;
    // More than one file, like the option errors below, is answered with the usage text on stderr.
    QTest::newRow("two files") << QStringList{capitals, capitals} << 1 << QString()
                               << QStringLiteral("Употреба:") << true;
    // The unknown option is quoted back between „ and “ so the user sees what was typed.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--convrt")} << 1 << QString()
                                    << QStringLiteral("„--convrt“") << true;
    QTest::newRow("convert without output")
        << QStringList{QStringLiteral("--convert"), capitals} << 1 << QString()
        << QStringLiteral("--convert") << true;
    QTest::newRow("question without a name")
        << QStringList{capitals, QStringLiteral("--question")} << 1 << QString()
        << QStringLiteral("--question") << true;
    QTest::newRow("check without file") << QStringList{QStringLiteral("--check")} << 1 << QString()
                                        << QStringLiteral("--check") << true;
    // Each importer's sample, checked as Kiv's own file is.
    const QString parts = QStringLiteral(
        ": наред: 6 двойки, фрази без двойка: 0 вляво и 1 вдясно, обяснения: 0, картини: 0\n");
    // Each of the three importer formats holds the same 6-pair test, so all three must print the
    // same counts as parts.
    for (const char* name :
         {"chasti-na-rechta.gift", "chasti-na-rechta.moodle.xml", "chasti-na-rechta.qti.xml"}) {
        const QString file = sample(QString::fromUtf8(name));
        QTest::newRow(qPrintable(QStringLiteral("check ") + QString::fromUtf8(name)))
            << QStringList{QStringLiteral("--check"), file} << 0 << file + parts << QString()
            << true;
    }
    // The samples that carry their pictures inside them.
    for (const char* name : {"znamena.moodle.xml", "znamena.qti.zip"}) {
        const QString file = sample(QString::fromUtf8(name));
        QTest::newRow(qPrintable(QStringLiteral("check ") + QString::fromUtf8(name)))
            << QStringList{QStringLiteral("--check"), file} << 0
            << file + QStringLiteral(": наред: 4 двойки, фрази без двойка: 0 вляво и 1 вдясно, "
                                     "обяснения: 0, картини: 4\n")
            << QString() << true;
    }
    const QString csv = sample(QStringLiteral("capitals.csv"));
    QTest::newRow("check capitals.csv")
        << QStringList{QStringLiteral("--check"), csv} << 0
        << csv + QStringLiteral(": наред: 6 двойки, фрази без двойка: 0 вляво и 1 вдясно, "
                                "обяснения: 5, картини: 0\n")
        << QString() << true;
    const QString moodle = sample(QStringLiteral("chasti-na-rechta.moodle.xml"));
    const QString gift = sample(QStringLiteral("chasti-na-rechta.gift"));
    // --question picks a question by its title here and by its number in the next row. The option
    // order does not matter: that row puts --question before --check.
    QTest::newRow("question by name")
        << QStringList{QStringLiteral("--check"), moodle, QStringLiteral("--question"),
                       QStringLiteral("Части на речта")}
        << 0 << moodle + parts << QString() << true;
    QTest::newRow("question by number")
        << QStringList{QStringLiteral("--question"), QStringLiteral("1"), QStringLiteral("--check"),
                       gift}
        << 0 << gift + parts << QString() << true;
    // A question that cannot be found is quoted back in the error, and the run fails.
    QTest::newRow("question that is not there")
        << QStringList{QStringLiteral("--check"), moodle, QStringLiteral("--question"),
                       QStringLiteral("2")}
        << 1 << QString() << QStringLiteral("„2“") << true;
    // A CSV file holds a single test, so asking for a question in it is refused, and the error
    // names the option.
    QTest::newRow("question of a file with one test")
        << QStringList{QStringLiteral("--check"), csv, QStringLiteral("--question"),
                       QStringLiteral("1")}
        << 1 << QString() << QStringLiteral("--question") << true;
    QTest::newRow("open a Moodle file")
        << QStringList{moodle, QStringLiteral("--question"), QStringLiteral("1"),
                       QStringLiteral("--quit-after-first-paint")}
        << 0 << QString() << QString() << true;
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                          << QStringLiteral("Употреба:") << QString() << true;
    // Matched exactly, newline included, against the version set at build time.
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                             << QString::fromUtf8("Kiv " KIV_PROJECT_VERSION "\n") << QString()
                             << true;
    QTest::newRow("version with a file") << QStringList{QStringLiteral("--version"), capitals} << 1
                                         << QString() << QStringLiteral("Употреба:") << true;
    // A bad file is reported even where no window could open.
    QTest::newRow("bad file, no display") << QStringList{QStringLiteral("same-left.kiv")} << 1
                                          << QString() << QStringLiteral("same-left.kiv:") << false;
    QTest::newRow("unknown option, no display")
        << QStringList{QStringLiteral("--convrt")} << 1 << QString() << QStringLiteral("Употреба:")
        << false;
    QTest::newRow("check, no display")
        << QStringList{QStringLiteral("--check"), capitals} << 0
        << capitals + QStringLiteral(": наред:") << QString() << false;
}

// Runs the built program once per row from m_dir, then checks its status and both output streams.
void TestTestFiles::program_on_the_command_line() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, display);
    const Ran ran = run_kiv(args, m_dir.path(), display);
    QCOMPARE(ran.exit_code, status);
    // A trailing newline in out asks for an exact match, an empty out asks for no output, and any
    // other out is only a prefix. An empty err forbids any stderr output; otherwise err need only
    // appear somewhere in it.
    if (out.endsWith(QLatin1Char('\n')))
        QCOMPARE(ran.out, out);
    else if (out.isEmpty())
        QCOMPARE(ran.out, QString());
    else
        QVERIFY2(ran.out.startsWith(out), qPrintable(ran.out));
    if (err.isEmpty())
        QCOMPARE(ran.err, QString());
    else
        QVERIFY2(ran.err.contains(err), qPrintable(ran.err));
}

// Each row gives the source sample, any --question arguments to pass to --convert, and the
// extension of the file written.
void TestTestFiles::convert_writes_a_kiv_file_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("question");
    // Kiv's own extension, and the older .toml, which is still written when asked for.
    QTest::addColumn<QString>("extension");
    QTest::newRow("CSV") << QStringLiteral("capitals.csv") << QStringList{}
                         << QStringLiteral(".kiv");
    QTest::newRow("Moodle XML") << QStringLiteral("chasti-na-rechta.moodle.xml")
                                << QStringList{QStringLiteral("--question"),
                                               QStringLiteral("Части на речта")}
                                << QStringLiteral(".toml");
}

// The written file passes --check and opens to the source's test.
void TestTestFiles::convert_writes_a_kiv_file() {
    QFETCH(QString, source);
    QFETCH(QStringList, question);
    QFETCH(QString, extension);
    const QString in = sample(source);
    // For example capitals.csv becomes capitals.csv.kiv in m_dir.
    const QString out = m_dir.filePath(source + extension);
    // Removes any leftover output so the existence check below proves this run wrote the file.
    QFile::remove(out);
    const Ran converted =
        run_kiv(QStringList{QStringLiteral("--convert"), in, out} + question, m_dir.path(), false);
    QCOMPARE(converted.exit_code, 0);
    QVERIFY2(converted.err.isEmpty(), qPrintable(converted.err));
    QVERIFY(QFile::exists(out));
    // The converted file must not leave its ".kiv-tmp" companion behind after a successful run.
    QVERIFY(!QFile::exists(out + QStringLiteral(".kiv-tmp")));
    const Ran checked = run_kiv({QStringLiteral("--check"), out}, m_dir.path(), false);
    QCOMPARE(checked.exit_code, 0);
    QVERIFY2(checked.out.startsWith(out + QStringLiteral(": наред: 6 двойки")),
             qPrintable(checked.out));

    const kiv::toolkit::qt::QtPictureDecoder decoder;
    kiv::content::files::QuestionSelector selector;
    // The last element of the question arguments is the title, so the source is loaded with the
    // same question that --convert picked.
    if (!question.isEmpty())
        selector.text = question.last().toStdString();
    const auto from = kiv::content::files::load_test_file(in.toStdString(), decoder, selector);
    const auto written = kiv::content::files::load_test_file(out.toStdString(), decoder);
    QVERIFY(from.content && written.content);
    // All four Danni lists must match entry for entry between source and output.
    for (int list = 0; list < 4; ++list)
        QCOMPARE(written.content->Danni[list].entries(), from.content->Danni[list].entries());
    // Written in plain lines: the CR of each CR LF line end is left out.
    QString instruction = QString::fromStdString(from.content->Ukazanie);
    instruction.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(QString::fromStdString(written.content->Ukazanie), instruction);
    // The set of correct combinations and every Otgowor list must also come through unchanged, so
    // the written test grades exactly as the source does.
    QCOMPARE(written.content->correct_combinations(), from.content->correct_combinations());
    QCOMPARE(written.content->Otgowor.size(), from.content->Otgowor.size());
    for (std::size_t k = 0; k < from.content->Otgowor.size(); ++k)
        QCOMPARE(written.content->Otgowor[k].entries(), from.content->Otgowor[k].entries());
}

void TestTestFiles::convert_writes_the_carried_pictures_data() {
    carried_pictures_show_in_the_area_data();
}

// The pictures a file carries come out beside OUT, and OUT opens with them:
// each, decoded by Qt, the pixels of its twin beside znamena.kiv.
void TestTestFiles::convert_writes_the_carried_pictures() {
    QFETCH(QString, file);
    // For example "znamena.qti.zip" gives converted-znamena.qti.zip.kiv, with its pictures in the
    // folder converted-znamena.qti.zip-картини beside it.
    const QString out =
        m_dir.filePath(QStringLiteral("converted-") + file + QStringLiteral(".kiv"));
    const Ran converted =
        run_kiv({QStringLiteral("--convert"), sample(file), out}, m_dir.path(), false);
    QCOMPARE(converted.exit_code, 0);
    QVERIFY2(converted.err.isEmpty(), qPrintable(converted.err));
    // The convert run reports on stdout how many pictures it wrote: 4 for these samples.
    QVERIFY2(converted.out.contains(QStringLiteral("4 картини")), qPrintable(converted.out));
    QVERIFY(QDir(m_dir.filePath(QStringLiteral("converted-") + file + QStringLiteral("-картини")))
                .exists());
    const Ran checked = run_kiv({QStringLiteral("--check"), out}, m_dir.path(), false);
    QCOMPARE(checked.exit_code, 0);
    QVERIFY2(checked.out.startsWith(out + QStringLiteral(": наред: 4 двойки")),
             qPrintable(checked.out));

    const kiv::toolkit::qt::QtPictureDecoder decoder;
    const auto twin = kiv::content::files::load_test_file(
        sample(QStringLiteral("znamena.kiv")).toStdString(), decoder);
    const auto written = kiv::content::files::load_test_file(out.toStdString(), decoder);
    QVERIFY(twin.content && written.content);
    // Reloading the written file must give the same four pictures, pixel for pixel, as
    // znamena.kiv.
    for (std::size_t k = 1; k <= 4; ++k) {
        const auto& mine = written.content->Graphika[k].picture;
        const auto& theirs = twin.content->Graphika[k].picture;
        QVERIFY(mine && theirs);
        QCOMPARE(mine->width, theirs->width);
        QCOMPARE(mine->height, theirs->height);
        QVERIFY(mine->pixels == theirs->pixels);
    }
}

// Checks that --convert refuses to write its output over its own input, leaving the input's bytes
// unchanged.
void TestTestFiles::convert_never_writes_over_its_input() {
    const QString in = m_dir.filePath(QStringLiteral("input.csv"));
    // QFile::copy refuses an existing destination, so the leftover from an earlier test is removed
    // first.
    QFile::remove(in);
    QVERIFY(QFile::copy(sample(QStringLiteral("capitals.csv")), in));
    QFile original(in);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    // The same file by another spelling of its path is refused as well.
    for (const QStringList& args :
         {QStringList{QStringLiteral("--convert"), in, in},
          QStringList{QStringLiteral("--convert"), QStringLiteral("input.csv"),
                      QStringLiteral("./input.csv")}}) {
        const Ran ran = run_kiv(args, m_dir.path(), false);
        QCOMPARE(ran.exit_code, 1);
        QVERIFY2(ran.err.contains(QStringLiteral("input.csv")), qPrintable(ran.err));
        // The input is read again after each refused run, so either spelling overwriting it would
        // show here.
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), before);
        original.close();
    }
}

// --screenshot FILE writes a new PNG; an existing file, even the test it
// shows, is left as it was, whatever its name's ending.
void TestTestFiles::screenshot_never_writes_over_a_file() {
    const QString test = m_dir.filePath(QStringLiteral("shown.kiv"));
    QFile::remove(test);
    QVERIFY(QFile::copy(sample(QStringLiteral("capitals.kiv")), test));
    QFile original(test);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    // Both targets already exist and end in .kiv, not .png, so the refusal cannot depend on the
    // name's ending. One of them is the very test being shown.
    for (const QString& shot : {test, m_dir.filePath(QStringLiteral("same-left.kiv"))}) {
        QFile target(shot);
        QVERIFY(target.open(QIODevice::ReadOnly));
        const QByteArray kept = target.readAll();
        target.close();
        // A screenshot needs the window painted, so this run is offered a display.
        const Ran ran = run_kiv({test, QStringLiteral("--screenshot"), shot}, m_dir.path(), true);
        QCOMPARE(ran.exit_code, 1);
        QVERIFY2(ran.err.contains(QStringLiteral("вече съществува")), qPrintable(ran.err));
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), kept);
        target.close();
    }
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), before);
    original.close();

    // A new file name must succeed, with status 0.
    const QString fresh = m_dir.filePath(QStringLiteral("shot.png"));
    QFile::remove(fresh);
    const Ran ran = run_kiv({test, QStringLiteral("--screenshot"), fresh}, m_dir.path(), true);
    QCOMPARE(ran.exit_code, 0);
    QFile png(fresh);
    QVERIFY(png.open(QIODevice::ReadOnly));
    // A written PNG begins with the standard 8-byte PNG signature.
    QVERIFY(png.read(8) == QByteArray("\x89PNG\r\n\x1A\n", 8));
}

// Checks that plan_start rejects a bad file before any window opens, and reports it as a single
// line giving file, line and column.
void TestTestFiles::bad_file_starts_no_window() {
    const kiv::toolkit::qt::QtPictureDecoder decoder;
    const QString bad = m_dir.filePath(QStringLiteral("same-left.kiv"));
    const kiv::app::StartPlan plan = kiv::app::plan_start({bad.toStdString()}, decoder);
    QVERIFY(!plan.run);
    QVERIFY(!plan.content);
    // The plan asks for the error to be shown in a box, but plan_start itself shows nothing; the
    // check of top-level widgets below confirms this.
    QVERIFY(plan.error_box);
    QCOMPARE(plan.exit_code, 1);
    QVERIFY(plan.out.empty());
    // Every error on its own line: file, line and column, then what to mend.
    QVERIFY2(QString::fromStdString(plan.err).startsWith(bad + QStringLiteral(":6:1: ")),
             plan.err.c_str());
    // No top-level widget may be visible after planning a bad file.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

// Checks that the error box shown by show_error_box carries the title "Kiv" and the full error
// text.
void TestTestFiles::error_box_names_kiv_and_shows_the_text() {
    const std::string text = "грешка.kiv:3:7: пример на грешка\n";
    QString title;
    QString shown;
    bool answered = false;
    // A zero timer fires once an event loop runs: here that is the box's own modal loop, since
    // show_error_box does not return until the box closes. If no message box is active then, it
    // does nothing, and answered stays false.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        shown = box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        answered = true;
    });
    // The guard is started before show_error_box because that call blocks. After 5 seconds it
    // closes any modal widget still open, so the test ends.
    QTimer guard;
    // Closes a box the check above missed, so that a fault fails, not hangs.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    guard.start(5000);
    kiv::app::show_error_box(text);
    // Stays false when the timer found no message box, which fails the test here even if the guard
    // closed the box.
    QVERIFY(answered);
    QCOMPARE(title, QStringLiteral("Kiv"));
    // The whole text, trailing newline included, is expected as the box's text once converted
    // through qtext.
    QCOMPARE(shown, qtext(text));
}

QTEST_MAIN(TestTestFiles)
#include "tst_test_files.moc"
