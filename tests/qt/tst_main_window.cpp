// The main window's real widgets right after start-up with the built-in
// content, and the learner's clicks and keys on them.
#include "frontends/qt/button_view.h"
#include "frontends/qt/window_view.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "support/qt_helpers.h"
#include "support/qt_program.h"

#include <QApplication>
#include <QFontInfo>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using kiv::test_support::click_row;
using kiv::test_support::control_widget;
using kiv::test_support::qcolour;
using kiv::test_support::qtext;
using kiv::test_support::shown_selection;
using kiv::toolkit::qt::WindowView;

class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void phrase_lists_mirror_the_model_data();
    void phrase_lists_mirror_the_model();
    void buttons_show_caption_state_and_colour_data();
    void buttons_show_caption_state_and_colour();
    void texts_and_title();
    void geometry_in_pixels_data();
    void geometry_in_pixels();
    void window_size_follows_outer_width();
    void font_is_times_new_roman_at_96_dpi();
    void every_control_is_named_and_described();
    void learner_selects_in_the_lists_data();
    void learner_selects_in_the_lists();
    void selection_by_code_runs_no_extra_handler();
    void recording_a_pair_moves_single_rows_data();
    void recording_a_pair_moves_single_rows();
    void exit_and_close_box_end_the_program();
    void window_shows_the_program_icon();

private:
    QListWidget* list(int index) const;
    QPushButton* button(int index) const;
    void record_pair_by_click(int left_row, int right_row);

    kiv::test_support::QtProgram m_app;
};

void TestMainWindow::initTestCase() {
    kiv::test_support::QtProgram::prepare_application();
}

void TestMainWindow::init() {
    m_app.start(kiv::content::built_in_content());
}

void TestMainWindow::cleanup() {
    m_app.end();
}

QListWidget* TestMainWindow::list(int index) const {
    return control_widget<QListWidget>(m_app.view(), "Slowo(" + std::to_string(index) + ")");
}

QPushButton* TestMainWindow::button(int index) const {
    return control_widget<QPushButton>(m_app.view(), "Uprawl(" + std::to_string(index) + ")");
}

void TestMainWindow::phrase_lists_mirror_the_model_data() {
    QTest::addColumn<int>("side");
    QTest::newRow("left") << 0;
    QTest::newRow("right") << 1;
}

void TestMainWindow::phrase_lists_mirror_the_model() {
    QFETCH(int, side);
    const auto& model = m_app.kiv().Slowo[static_cast<std::size_t>(side)];
    QListWidget* w = list(side);
    QVERIFY(w);
    QCOMPARE(w->count(), 25);
    QCOMPARE(model.count(), 25);
    for (int row = 0; row < w->count(); ++row) {
        QCOMPARE(w->item(row)->text(), qtext(model.text(row)));
        if (row > 0)
            QVERIFY2(kiv::platform::collate(model.text(row - 1), model.text(row)) <= 0,
                     qPrintable(w->item(row)->text()));
    }
    QCOMPARE(shown_selection(*w), 0);
    QCOMPARE(model.selected(), 0);
}

void TestMainWindow::buttons_show_caption_state_and_colour_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Избрах") << 0 << QStringLiteral("Избрах") << true << QColor(255, 128, 0);
    QTest::newRow("Върни") << 1 << QStringLiteral("Върни") << true << QColor(255, 255, 128);
    QTest::newRow("Оцени") << 2 << QStringLiteral("Оцени") << false << QColor(192, 192, 255);
    QTest::newRow("Обясни") << 3 << QStringLiteral("Обясни") << true << QColor(0, 192, 0);
}

void TestMainWindow::buttons_show_caption_state_and_colour() {
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(QColor, colour);
    QPushButton* b = button(index);
    QVERIFY(b);
    QCOMPARE(b->text(), caption);
    QCOMPARE(b->isEnabled(), enabled);
    QCOMPARE(b->isEnabled(), m_app.kiv().Uprawl[static_cast<std::size_t>(index)].enabled());
    // A disabled coloured button keeps its colour.
    const auto group = enabled ? QPalette::Active : QPalette::Disabled;
    QCOMPARE(b->palette().color(group, QPalette::Button), colour);
    // What the learner sees: the face beside the caption is the colour
    // itself, not a shade of it, enabled or not.
    QCOMPARE(kiv::test_support::pixel(*b, {4, b->height() / 2}), colour);
}

void TestMainWindow::texts_and_title() {
    QCOMPARE(m_app.view().windowTitle(), qtext(m_app.kiv().title()));
    QVERIFY(!m_app.view().windowTitle().trimmed().isEmpty());
    QCOMPARE(m_app.view().client_area()->palette().color(QPalette::Window), QColor(0, 128, 0));

    auto* label = control_widget<QLabel>(m_app.view(), "Ndapis");
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Оставащи:"));
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QCOMPARE(label->palette().color(QPalette::Window), QColor(255, 192, 128));

    auto* box = control_widget<QPlainTextEdit>(m_app.view(), "Prowerka(0)");
    QVERIFY(box);
    QVERIFY(box->isReadOnly());
    QVERIFY(box->toPlainText().startsWith(QStringLiteral("Това е релационен тест.")));
    // The content's CR LF line ends become lines, not stray characters.
    QVERIFY(!box->toPlainText().contains(QLatin1Char('\r')));
    QCOMPARE(box->toPlainText(), qtext(m_app.kiv().Prowerka[0].text()).replace("\r\n", "\n"));
    QCOMPARE(box->palette().color(QPalette::Base), QColor(224, 224, 224));

    QCOMPARE(list(2)->count(), 0);
    QCOMPARE(shown_selection(*list(2)), -1);

    QVERIFY(m_app.view().menuBar());
    const auto actions = m_app.view().menuBar()->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Exit"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Color"));
    QVERIFY(actions.at(0)->menu() == nullptr);
}

void TestMainWindow::geometry_in_pixels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    // Twips / 15, after the load step moved and widened the phrase lists.
    QTest::newRow("left list") << "Slowo(0)" << QRect(8, 32, 209, 137);
    QTest::newRow("right list") << "Slowo(1)" << QRect(224, 32, 478, 137);
    QTest::newRow("answer list") << "Slowo(2)" << QRect(56, 176, 625, 99);
    QTest::newRow("Избрах") << "Uprawl(0)" << QRect(80, 280, 81, 25);
    QTest::newRow("Обясни") << "Uprawl(3)" << QRect(648, 3, 81, 25);
    QTest::newRow("label") << "Ndapis" << QRect(296, 0, 97, 25);
    QTest::newRow("explanation box") << "Prowerka(0)" << QRect(120, 312, 609, 137);
    QTest::newRow("picture area") << "Grafika(0)" << QRect(8, 312, 105, 89);
}

void TestMainWindow::geometry_in_pixels() {
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QWidget* w = control_widget<QWidget>(m_app.view(), name.toStdString());
    QVERIFY(w);
    QCOMPARE(w->geometry(), pixels);
    // Nothing reaches past the right edge of the narrowed client area.
    QVERIFY(w->geometry().right() < m_app.view().client_area()->width());
}

void TestMainWindow::window_size_follows_outer_width() {
    // The outer width, frame included, is the settings' 11250 twips; the
    // client area gets what the frame leaves (the offscreen platform draws a
    // thin frame of its own), and its height stays as designed.
    const int frame = m_app.view().frameGeometry().width() - m_app.view().width();
    QCOMPARE(m_app.view().frameGeometry().width(), 11250 / 15);
    QCOMPARE(m_app.view().client_area()->size(), QSize(750 - frame, 7005 / 15));
    QCOMPARE(m_app.view().height(), m_app.view().menuBar()->height() + 467);
    QCOMPARE(m_app.view().minimumSize(), m_app.view().maximumSize());
    QVERIFY(!(m_app.view().windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(m_app.view().windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(m_app.view().windowFlags() & Qt::WindowCloseButtonHint);
}

void TestMainWindow::font_is_times_new_roman_at_96_dpi() {
    for (const char* name : {"Slowo(0)", "Slowo(2)", "Uprawl(0)", "Ndapis", "Prowerka(0)"}) {
        QWidget* w = control_widget<QWidget>(m_app.view(), name);
        QVERIFY(w);
        QCOMPARE(w->font().family(), QStringLiteral("Times New Roman"));
        // 12 points at 96 dpi, whatever the screen's own resolution.
        QCOMPARE(w->font().pixelSize(), 16);
    }
    // fontconfig stands in Liberation Serif for Times New Roman, with Cyrillic.
    const QFontInfo info(list(0)->font());
    QVERIFY2(info.family() == QStringLiteral("Times New Roman") ||
                 info.family() == QStringLiteral("Liberation Serif"),
             qPrintable(info.family()));
}

void TestMainWindow::every_control_is_named_and_described() {
    int mirrored = 0;
    for (const kiv::toolkit::Control* control : m_app.kiv().controls()) {
        const QString name = qtext(control->name());
        QWidget* w = m_app.view().native_control(control->name());
        if (control->storage_only()) {
            QVERIFY2(!w, qPrintable(name));
            QVERIFY2(!m_app.view().findChild<QWidget*>(name), qPrintable(name));
            continue;
        }
        QVERIFY2(w, qPrintable(name));
        ++mirrored;
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->isVisible(), control->visible());
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(name));
        // A label is named by what it shows; every other control by its name.
        const auto* label = dynamic_cast<const kiv::toolkit::Label*>(control);
        QCOMPARE(w->accessibleName(), qtext(label ? label->caption() : control->accessible_name()));
        QCOMPARE(w->toolTip(), qtext(control->tooltip()));
        QCOMPARE(w->accessibleDescription(), qtext(control->tooltip()));
    }
    QCOMPARE(mirrored, 12);
    for (const char* hidden : {"dum_N(0)", "dum_N(6)", "Nastroiki", "Cweta(0)"})
        QVERIFY2(!m_app.view().findChild<QWidget*>(hidden), hidden);
    QVERIFY(!control_widget<QWidget>(m_app.view(), "Prowerka(1)")->isVisible());
    QVERIFY(!control_widget<QWidget>(m_app.view(), "Grafika(1)")->isVisible());
    QCOMPARE(QApplication::focusWidget(), list(0));
}

void TestMainWindow::learner_selects_in_the_lists_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("click");    // row to click first, -1 for none
    QTest::addColumn<int>("key");      // key to press afterwards, 0 for none
    QTest::addColumn<int>("expected"); // the row then selected
    QTest::newRow("left click") << 0 << 3 << 0 << 3;
    QTest::newRow("left click far down") << 0 << 20 << 0 << 20;
    QTest::newRow("left Down") << 0 << -1 << int(Qt::Key_Down) << 1;
    QTest::newRow("left click then Up") << 0 << 5 << int(Qt::Key_Up) << 4;
    QTest::newRow("left End") << 0 << -1 << int(Qt::Key_End) << 24;
    QTest::newRow("left click then Home") << 0 << 7 << int(Qt::Key_Home) << 0;
    QTest::newRow("left PgDn") << 0 << -1 << int(Qt::Key_PageDown) << -2;
    QTest::newRow("right click") << 1 << 6 << 0 << 6;
    QTest::newRow("right Down") << 1 << -1 << int(Qt::Key_Down) << 1;
}

void TestMainWindow::learner_selects_in_the_lists() {
    QFETCH(int, side);
    QFETCH(int, click);
    QFETCH(int, key);
    QFETCH(int, expected);
    QListWidget* w = list(side);
    QVERIFY(w);
    const auto s = static_cast<std::size_t>(side);
    int runs = 0;
    auto handler = m_app.kiv().Slowo[s].on_click;
    m_app.kiv().Slowo[s].on_click = [&] {
        ++runs;
        handler();
    };

    int steps = 0;
    if (click >= 0) {
        click_row(*w, click);
        ++steps;
    }
    if (key != 0) {
        w->setFocus();
        QTest::keyClick(w, static_cast<Qt::Key>(key));
        ++steps;
    }
    const int row = m_app.kiv().Slowo[s].selected();
    if (expected == -2) {
        // A page: wherever it lands, it moved down and the views agree.
        QVERIFY(row > 1);
    } else {
        QCOMPARE(row, expected);
    }
    QCOMPARE(shown_selection(*w), row);
    // The hidden id list follows its phrase list.
    QCOMPARE(m_app.kiv().dum_N[s].selected(), row);
    if (side == 0)
        QCOMPARE(qtext(std::to_string(m_app.kiv().Current_Item)),
                 qtext(m_app.kiv().dum_N[0].text(row)));
    // Each learner step that changed the selection ran the handler once; the
    // echo through the hidden list runs nothing more.
    QCOMPARE(runs, steps);
    QCOMPARE(shown_selection(*list(1 - side)), 0);
}

void TestMainWindow::selection_by_code_runs_no_extra_handler() {
    auto& left = m_app.kiv().Slowo[0];
    QListWidget* w = list(0);
    int runs = 0;
    auto handler = left.on_click;
    left.on_click = [&] {
        ++runs;
        handler();
    };

    left.set_selected(7);
    QCOMPARE(runs, 1); // the model's own nested run, and no echo from the widget
    QCOMPARE(shown_selection(*w), 7);
    QCOMPARE(w->currentRow(), 7);
    QCOMPARE(m_app.kiv().dum_N[0].selected(), 7);
    const auto item = m_app.kiv().Current_Item;

    left.set_selected(9, kiv::toolkit::Notify::No);
    QCOMPARE(runs, 1);
    QCOMPARE(shown_selection(*w), 9);
    QCOMPARE(m_app.kiv().Current_Item, item);

    // The hidden list drives the visible one through its handler: the widget
    // shows it, and the visible list's handler runs once, from the model.
    m_app.kiv().dum_N[0].set_selected(2);
    QCOMPARE(runs, 2);
    QCOMPARE(shown_selection(*w), 2);
}

void TestMainWindow::record_pair_by_click(int left_row, int right_row) {
    click_row(*list(0), left_row);
    click_row(*list(1), right_row);
}

void TestMainWindow::recording_a_pair_moves_single_rows_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("mouse") << 0;
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestMainWindow::recording_a_pair_moves_single_rows() {
    QFETCH(int, how);
    record_pair_by_click(2, 5);
    const QString left = list(0)->item(2)->text();
    const QString right = list(1)->item(5)->text();
    // Rows the recording does not touch keep their widget items: nothing is
    // rebuilt.
    QListWidgetItem* untouched = list(0)->item(10);

    QPushButton* record = button(0);
    if (how == 0) {
        QTest::mouseClick(record, Qt::LeftButton);
    } else {
        record->setFocus();
        QTest::keyClick(record, static_cast<Qt::Key>(how));
    }

    QCOMPARE(m_app.kiv().Slowo[2].count(), 1);
    QCOMPARE(list(2)->count(), 1);
    QCOMPARE(list(2)->item(0)->text(), left + QLatin1Char(' ') + right);
    for (int side = 0; side < 2; ++side) {
        const auto& model = m_app.kiv().Slowo[static_cast<std::size_t>(side)];
        QCOMPARE(list(side)->count(), 24);
        for (int row = 0; row < model.count(); ++row)
            QCOMPARE(list(side)->item(row)->text(), qtext(model.text(row)));
        // Removing the selected phrase leaves no selection, on screen too.
        QCOMPARE(model.selected(), -1);
        QCOMPARE(shown_selection(*list(side)), -1);
    }
    QCOMPARE(list(0)->item(9), untouched);
    QCOMPARE(control_widget<QLabel>(m_app.view(), "Ndapis")->text(), QStringLiteral("Остават: 24"));
}

void TestMainWindow::exit_and_close_box_end_the_program() {
    int ends = 0;
    m_app.kiv().on_end_program = [&] { ++ends; };

    QMenuBar* bar = m_app.view().menuBar();
    QAction* exit = bar->actions().at(0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(exit).center());
    QCOMPARE(ends, 1);

    // The close box asks the model; the main window's answer is to end the
    // program, not to close on its own.
    m_app.view().close();
    QCOMPARE(ends, 2);
    QVERIFY(m_app.view().isVisible());
}

void TestMainWindow::window_shows_the_program_icon() {
    // The same icon file as kiv.exe's, every size it holds, pixel for pixel.
    const QIcon icon = m_app.view().windowIcon();
    QVERIFY(!icon.isNull());
    QImageReader file(QStringLiteral(KIV_RESOURCE_DIR "/kiv.ico"));
    QCOMPARE(file.imageCount(), 3);
    for (int i = 0; i < file.imageCount(); ++i) {
        QVERIFY(file.jumpToImage(i));
        const QImage expected = file.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!expected.isNull());
        QVERIFY2(icon.availableSizes().contains(expected.size()),
                 qPrintable(QStringLiteral("no %1 px icon").arg(expected.width())));
        const QImage shown =
            icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.size(), expected.size());
        QCOMPARE(shown, expected);
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
