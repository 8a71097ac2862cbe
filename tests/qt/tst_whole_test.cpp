// A learner's whole test on the real windows: the story every front end runs,
// and the Tab order every front end runs, here through the Qt learner driver;
// then what only the Qt front end shows of the keyboard: a shorter test by
// keyboard alone, the explanation box, the picture area and the menu by keys.
#include "content/content.h"
#include "frontends/qt/window_view.h"
#include "platform/collation.h"
#include "qt/qt_learner_driver.h"
#include "run/kiv.h"
#include "run/pictures_window.h"
#include "story/tab_order_story.h"
#include "story/whole_test_story.h"
#include "support/kiv_fixture.h"
#include "support/picture_content.h"
#include "support/qt_helpers.h"
#include "support/qt_model_mirror.h"
#include "support/qt_program.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using kiv::test_support::click_row;
using kiv::test_support::control_widget;
using kiv::test_support::qtext;
using kiv::test_support::shown_selection;
using kiv::toolkit::qt::WindowView;

namespace {

const QColor green(0, 255, 0);
const QColor red(255, 0, 0);

// One answer line as the learner noted it: the items whose phrases were paired.
struct Line {
    int left;
    int right;
};

QString name_of(const QWidget* w) {
    return w ? w->objectName() : QStringLiteral("(none)");
}

// The view of a window still open, found among the top-level widgets as the
// learner's screen has it; null when the window has none.
WindowView* open_view(const char* window_name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* view = dynamic_cast<WindowView*>(w);
            view && view->model() && view->objectName() == QLatin1String(window_name))
            return view;
    return nullptr;
}

} // namespace

class TestWholeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void whole_test_story_data();
    void whole_test_story();
    void tab_order_story();
    void shorter_test_by_keyboard();
    void explanation_box_by_keyboard();
    void picture_area_by_keyboard_data();
    void picture_area_by_keyboard();
    void menu_by_keyboard_data();
    void menu_by_keyboard();
    void review_screenshot();

private:
    void open(kiv::content::TestContent content);
    // Every check the learner driver made of a story passed.
    void verify(const kiv::test_support::QtLearnerDriver& ui);
    QListWidget* list(int index) const;
    QPushButton* button(int index) const;
    QLabel* result_label() const;
    QLineEdit* indicator() const;
    QPlainTextEdit* explanation_box() const;
    QString phrase(int side, int item) const;
    QString line_text(const Line& line) const;
    int row_showing(int side, const QString& text) const;

    void check_mirror();
    void check_sorted(int side);
    void check_indicator(bool correct);
    void check_relation_sentence(int left_item, int chosen_right);

    // By mouse.
    void press(int index);
    void record_by_mouse(int left_item, int right_item);

    // By keyboard: keys go where the focus is, as on a real keyboard.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void tab(int times, QWidget* lands_on);
    void back_tab(int times, QWidget* lands_on);
    void arrow_to(int side, int row);
    void record_by_keyboard(int left_item, int right_item);

    kiv::test_support::QtProgram m_app;
    // Views of the windows the main window creates, as the program gives them.
    // The learner's own notes of the answer lines, in the order recorded.
    std::vector<Line> m_lines;
};

void TestWholeTest::initTestCase() {
    kiv::test_support::QtProgram::prepare_application();
    // A steady caret: a grab sees it whenever it is taken.
    QApplication::setCursorFlashTime(0);
}

void TestWholeTest::cleanup() {
    m_app.end();
    m_lines.clear();
}

void TestWholeTest::open(kiv::content::TestContent content) {
    KIV_STEP(m_app.start_owning(std::move(content)));
    m_app.view().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_app.view()));
}

QListWidget* TestWholeTest::list(int index) const {
    return control_widget<QListWidget>(m_app.view(), "Slowo(" + std::to_string(index) + ")");
}

QPushButton* TestWholeTest::button(int index) const {
    return control_widget<QPushButton>(m_app.view(), "Uprawl(" + std::to_string(index) + ")");
}

QLabel* TestWholeTest::result_label() const {
    return control_widget<QLabel>(m_app.view(), "Ndapis");
}

QLineEdit* TestWholeTest::indicator() const {
    return control_widget<QLineEdit>(m_app.view(), "Prowerka(1)");
}

QPlainTextEdit* TestWholeTest::explanation_box() const {
    return control_widget<QPlainTextEdit>(m_app.view(), "Prowerka(0)");
}

QString TestWholeTest::phrase(int side, int item) const {
    return qtext(m_app.kiv().content().Danni[static_cast<std::size_t>(side)].text(item - 1));
}

QString TestWholeTest::line_text(const Line& line) const {
    return phrase(0, line.left) + QLatin1Char(' ') + phrase(1, line.right);
}

int TestWholeTest::row_showing(int side, const QString& text) const {
    // Read off the screen, as the learner finds a phrase: the one row with it.
    const auto found = list(side)->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return found.size() == 1 ? list(side)->row(found.front()) : -1;
}

void TestWholeTest::check_mirror() {
    const QString differs = kiv::test_support::window_differs(m_app.view());
    QVERIFY2(differs.isEmpty(), qPrintable(differs));

    // What the learner noted is what the answer list shows.
    QCOMPARE(list(2)->count(), static_cast<int>(m_lines.size()));
    for (std::size_t r = 0; r < m_lines.size(); ++r)
        QCOMPARE(list(2)->item(static_cast<int>(r))->text(), line_text(m_lines[r]));

    const auto held = kiv::testing::invariants_hold(m_app.kiv());
    QVERIFY2(static_cast<bool>(held), held.message());
}

void TestWholeTest::check_sorted(int side) {
    QListWidget* w = list(side);
    for (int row = 1; row < w->count(); ++row)
        QVERIFY2(kiv::platform::collate(w->item(row - 1)->text().toStdString(),
                                        w->item(row)->text().toStdString()) <= 0,
                 qPrintable(w->item(row)->text()));
}

void TestWholeTest::check_indicator(bool correct) {
    QLineEdit* w = indicator();
    QVERIFY(w->isVisible());
    QCOMPARE(w->text(), correct ? QStringLiteral("ДА") : QStringLiteral("НЕ"));
    const QColor colour = correct ? green : red;
    QCOMPARE(w->palette().color(QPalette::Base), colour);
    // Inside the frame, above the centred text: the face the learner sees.
    QCOMPARE(kiv::test_support::pixel(*w, {4, 4}), colour);
    QCOMPARE(kiv::test_support::pixel(*w, {w->width() - 5, w->height() - 5}), colour);
}

void TestWholeTest::check_relation_sentence(int left_item, int chosen_right) {
    // An empty first line, then the left phrase with its true partner, each in
    // double quotes, whatever the learner paired it with.
    const QString expected = QStringLiteral("\n\"") + phrase(0, left_item) +
                             QStringLiteral("\" е във връзка с \"") + phrase(1, left_item) +
                             QStringLiteral("\"");
    QCOMPARE(explanation_box()->toPlainText(), expected);
    if (chosen_right != left_item)
        QVERIFY(!explanation_box()->toPlainText().contains(
            QLatin1Char('"') + phrase(1, chosen_right) + QLatin1Char('"')));
}

void TestWholeTest::press(int index) {
    QPushButton* b = button(index);
    QVERIFY(b->isEnabled());
    // "Оцени" follows the counts as they stand when a button is pressed, not
    // as the press leaves them.
    const bool evaluable = list(2)->count() >= 3 * list(1)->count();
    QTest::mouseClick(b, Qt::LeftButton);
    if (index < 2)
        QCOMPARE(button(2)->isEnabled(), evaluable);
}

void TestWholeTest::record_by_mouse(int left_item, int right_item) {
    const int lines = list(2)->count();
    for (const auto& [side, item] : {std::pair{0, left_item}, std::pair{1, right_item}}) {
        const int row = row_showing(side, phrase(side, item));
        QVERIFY2(row >= 0, qPrintable(phrase(side, item)));
        click_row(*list(side), row);
        QCOMPARE(shown_selection(*list(side)), row);
        KIV_STEP(check_mirror());
    }
    KIV_STEP(press(0));
    m_lines.push_back({left_item, right_item});

    QCOMPARE(list(2)->count(), lines + 1);
    QCOMPARE(row_showing(0, phrase(0, left_item)), -1);
    QCOMPARE(row_showing(1, phrase(1, right_item)), -1);
    QCOMPARE(shown_selection(*list(0)), -1);
    QCOMPARE(shown_selection(*list(1)), -1);
    QCOMPARE(result_label()->text(),
             QStringLiteral("Остават: %1").arg(std::min(list(0)->count(), list(1)->count())));
    KIV_STEP(check_mirror());
}

void TestWholeTest::whole_test_story_data() {
    QTest::addColumn<int>("plan");
    const auto plans = kiv::story::story_plans();
    for (std::size_t i = 0; i < plans.size(); ++i)
        QTest::newRow(plans[i].name.c_str()) << static_cast<int>(i);
}

void TestWholeTest::whole_test_story() {
    QFETCH(int, plan);
    open(kiv::story::story_content());
    kiv::test_support::QtLearnerDriver ui(m_app.program());
    kiv::story::run_whole_test_story(m_app.kiv(), ui,
                                     kiv::story::story_plans()[static_cast<std::size_t>(plan)]);
    verify(ui);
}

void TestWholeTest::verify(const kiv::test_support::QtLearnerDriver& ui) {
    qInfo("%d checks of the story passed", ui.passed());
    QVERIFY2(ui.passed() > 0, "the story made no check");
    QVERIFY2(ui.failures().isEmpty(), qPrintable(ui.failures().join(QLatin1Char('\n'))));
}

void TestWholeTest::key(Qt::Key k, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus, "no widget has the keyboard focus");
    QTest::keyClick(focus, k, modifiers);
}

void TestWholeTest::tab(int times, QWidget* lands_on) {
    for (int i = 0; i < times; ++i)
        KIV_STEP(key(Qt::Key_Tab));
    QCOMPARE(name_of(QApplication::focusWidget()), name_of(lands_on));
}

void TestWholeTest::back_tab(int times, QWidget* lands_on) {
    for (int i = 0; i < times; ++i)
        KIV_STEP(key(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(name_of(QApplication::focusWidget()), name_of(lands_on));
}

void TestWholeTest::arrow_to(int side, int row) {
    QListWidget* w = list(side);
    QCOMPARE(QApplication::focusWidget(), w);
    QVERIFY(row >= 0 && row < w->count());
    // With nothing selected, Space selects the row the caret is on.
    if (shown_selection(*w) < 0)
        KIV_STEP(key(Qt::Key_Space));
    QVERIFY(shown_selection(*w) >= 0);
    if (row == 0 && shown_selection(*w) != 0)
        KIV_STEP(key(Qt::Key_Home));
    if (row == w->count() - 1 && shown_selection(*w) != row)
        KIV_STEP(key(Qt::Key_End));
    for (int guard = 0; shown_selection(*w) != row && guard < w->count(); ++guard)
        KIV_STEP(key(shown_selection(*w) < row ? Qt::Key_Down : Qt::Key_Up));
    QCOMPARE(shown_selection(*w), row);
    KIV_STEP(check_mirror());
}

void TestWholeTest::record_by_keyboard(int left_item, int right_item) {
    // From the left list: pick, Tab, pick, Tab past the answer list, Space.
    KIV_STEP(arrow_to(0, row_showing(0, phrase(0, left_item))));
    KIV_STEP(tab(1, list(1)));
    KIV_STEP(arrow_to(1, row_showing(1, phrase(1, right_item))));
    KIV_STEP(tab(2, button(0)));
    const int lines = list(2)->count();
    KIV_STEP(key(Qt::Key_Space));
    m_lines.push_back({left_item, right_item});
    QCOMPARE(list(2)->count(), lines + 1);
    QCOMPARE(list(2)->item(lines)->text(), line_text(m_lines.back()));
    QCOMPARE(result_label()->text(),
             QStringLiteral("Остават: %1").arg(std::min(list(0)->count(), list(1)->count())));
    KIV_STEP(check_mirror());
}

void TestWholeTest::tab_order_story() {
    KIV_STEP(open(kiv::story::tab_order_content()));
    kiv::test_support::QtLearnerDriver ui(m_app.program());
    kiv::story::run_tab_order_story(m_app.kiv(), ui);
    verify(ui);
}

void TestWholeTest::shorter_test_by_keyboard() {
    // Five items: four lines with one right phrase left make "Оцени" usable.
    open(kiv::testing::cut_content(5, 5));
    QCOMPARE(QApplication::focusWidget(), list(0));
    KIV_STEP(check_mirror());

    KIV_STEP(record_by_keyboard(1, 1));
    KIV_STEP(back_tab(3, list(0)));
    KIV_STEP(record_by_keyboard(2, 3)); // wrong
    KIV_STEP(back_tab(3, list(0)));
    KIV_STEP(record_by_keyboard(4, 4));

    // Into the answer list; the arrows walk the lines, each clearing the
    // instruction text.
    KIV_STEP(back_tab(1, list(2)));
    QCOMPARE(shown_selection(*list(2)), -1);
    KIV_STEP(arrow_to(2, 0));
    QCOMPARE(explanation_box()->toPlainText(), QString());
    KIV_STEP(arrow_to(2, 2));
    KIV_STEP(arrow_to(2, 1));
    QVERIFY(!indicator()->isVisible());

    // Withdraw the wrong line: both phrases go back, the next line is selected.
    KIV_STEP(tab(2, button(1)));
    KIV_STEP(key(Qt::Key_Space));
    m_lines.erase(m_lines.begin() + 1);
    QCOMPARE(shown_selection(*list(2)), 1);
    QCOMPARE(list(2)->item(1)->text(), line_text({4, 4}));
    QVERIFY(row_showing(0, phrase(0, 2)) >= 0);
    QVERIFY(row_showing(1, phrase(1, 3)) >= 0);
    KIV_STEP(check_sorted(0));
    KIV_STEP(check_sorted(1));
    QCOMPARE(result_label()->text(), QStringLiteral("Остават: 3"));
    KIV_STEP(check_mirror());

    // One explanation before the evaluation: it records the pair it explains.
    KIV_STEP(back_tab(4, list(0)));
    KIV_STEP(arrow_to(0, row_showing(0, phrase(0, 2))));
    KIV_STEP(tab(1, list(1)));
    KIV_STEP(arrow_to(1, row_showing(1, phrase(1, 2))));
    // "Оцени" is not usable yet, so Tab passes from "Върни" to the text box.
    KIV_STEP(tab(5, button(3)));
    KIV_STEP(key(Qt::Key_Space));
    m_lines.push_back({2, 2});
    KIV_STEP(check_relation_sentence(2, 2));
    QVERIFY(!button(3)->isEnabled());
    KIV_STEP(check_mirror());

    // The focus left the button that went out of use for the next control;
    // one more Tab is round to the left list, for the fourth line, a wrong one.
    QCOMPARE(name_of(QApplication::focusWidget()), QStringLiteral("Grafika(0)"));
    KIV_STEP(tab(1, list(0)));
    KIV_STEP(record_by_keyboard(3, 5));
    // That press began with three lines and two right phrases.
    QVERIFY(!button(2)->isEnabled());

    // Space on "Избрах" with nothing selected records nothing but re-reads
    // the counts; then Tab, Tab, Space evaluate.
    KIV_STEP(key(Qt::Key_Space));
    QCOMPARE(list(2)->count(), 4);
    QVERIFY(button(2)->isEnabled());
    KIV_STEP(tab(2, button(2)));
    KIV_STEP(key(Qt::Key_Space));
    QCOMPARE(result_label()->text(), QStringLiteral("Верни: 60%"));
    QVERIFY(!button(0)->isEnabled());
    QVERIFY(!button(1)->isEnabled());
    QVERIFY(!button(2)->isEnabled());
    // The focus left the button that went out of use for the next usable one.
    QCOMPARE(QApplication::focusWidget(), indicator());
    KIV_STEP(check_mirror());

    // Back to the answer list past the disabled buttons; the arrows walk the
    // lines and the indicator follows.
    KIV_STEP(back_tab(1, list(2)));
    QCOMPARE(shown_selection(*list(2)), 0);
    const int last = list(2)->count() - 1;
    for (int r : {0, 1, 2, 3, last, 0}) {
        KIV_STEP(arrow_to(2, r));
        const Line& l = m_lines[static_cast<std::size_t>(r)];
        KIV_STEP(check_indicator(l.left == l.right));
    }

    // After the evaluation "Обясни" explains the selected line, any number of
    // times: the wrong line names its true partner.
    KIV_STEP(arrow_to(2, 3));
    KIV_STEP(tab(3, button(3)));
    KIV_STEP(key(Qt::Key_Space));
    KIV_STEP(check_relation_sentence(3, 5));
    QVERIFY(button(3)->isEnabled());
    KIV_STEP(check_indicator(false));
    KIV_STEP(check_mirror());
}

void TestWholeTest::explanation_box_by_keyboard() {
    open(kiv::content::built_in_content());
    QPlainTextEdit* box = explanation_box();
    QScrollBar* bar = box->verticalScrollBar();
    // The instruction text is longer than the box.
    QVERIFY(bar->maximum() > 0);
    const QString text = box->toPlainText();
    const QImage unfocused = box->grab().toImage();

    KIV_STEP(tab(5, box));
    // A caret shows the learner where the focus is.
    QVERIFY(box->grab().toImage() != unfocused);
    // The arrows bring the hidden lines into view, Ctrl+End the last one.
    for (int i = 0; i < 20 && bar->value() == 0; ++i)
        KIV_STEP(key(Qt::Key_Down));
    QVERIFY(bar->value() > 0);
    KIV_STEP(key(Qt::Key_End, Qt::ControlModifier));
    QVERIFY(box->textCursor().atEnd());
    QVERIFY(box->viewport()->rect().contains(box->cursorRect()));
    KIV_STEP(key(Qt::Key_Home, Qt::ControlModifier));
    QCOMPARE(bar->value(), 0);
    // Read, never written; and Tab leaves it.
    KIV_STEP(key(Qt::Key_X));
    KIV_STEP(key(Qt::Key_Delete));
    QCOMPARE(box->toPlainText(), text);
    KIV_STEP(tab(1, button(3)));
    KIV_STEP(check_mirror());
}

void TestWholeTest::picture_area_by_keyboard_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("enlarged");
    const int picture = kiv::test_support::picture_item;
    QTest::newRow("Space, item with a picture") << picture << int(Qt::Key_Space) << true;
    QTest::newRow("Return, item with a picture") << picture << int(Qt::Key_Return) << true;
    QTest::newRow("Enter, item with a picture") << picture << int(Qt::Key_Enter) << true;
    QTest::newRow("Space, item without a picture") << picture + 1 << int(Qt::Key_Space) << false;
}

void TestWholeTest::picture_area_by_keyboard() {
    QFETCH(int, item);
    QFETCH(int, key);
    QFETCH(bool, enlarged);
    open(kiv::test_support::picture_content());
    QWidget* area = control_widget<QWidget>(m_app.view(), "Grafika(0)");
    QVERIFY(area);
    KIV_STEP(arrow_to(0, row_showing(0, phrase(0, item))));
    const QImage unfocused = area->grab().toImage();

    // Backwards from the first control, round to the last one.
    KIV_STEP(back_tab(1, area));
    // The learner sees where the focus is.
    QVERIFY(area->grab().toImage() != unfocused);
    KIV_STEP(this->key(static_cast<Qt::Key>(key)));
    WindowView* pictures_view = open_view("Kiv_Graphika");
    QCOMPARE(pictures_view != nullptr && pictures_view->isVisible(), enlarged);
    QCOMPARE(m_app.kiv().pictures_window() != nullptr && m_app.kiv().pictures_window()->shown(),
             enlarged);
    if (enlarged)
        QVERIFY(QTest::qWaitForWindowExposed(pictures_view));
    KIV_STEP(check_mirror());
}

void TestWholeTest::menu_by_keyboard_data() {
    QTest::addColumn<int>("rights"); // Right presses after Alt
    QTest::addColumn<int>("ends");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("Exit") << 0 << 1 << false;
    QTest::newRow("Color") << 1 << 0 << true;
}

void TestWholeTest::menu_by_keyboard() {
    QFETCH(int, rights);
    QFETCH(int, ends);
    QFETCH(bool, dialog);
    open(kiv::content::built_in_content());
    int ended = 0;
    m_app.kiv().on_end_program = [&] { ++ended; };

    // Alt alone takes the keyboard to the menu bar, at its first item.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt);
    QMenuBar* bar = m_app.view().menuBar();
    QVERIFY(bar->activeAction());
    QCOMPARE(bar->activeAction()->text(), QStringLiteral("Exit"));
    for (int i = 0; i < rights; ++i)
        KIV_STEP(key(Qt::Key_Right));
    KIV_STEP(key(Qt::Key_Return));

    QCOMPARE(ended, ends);
    WindowView* dialog_view = open_view("Cwiat");
    QCOMPARE(dialog_view != nullptr && dialog_view->isVisible(), dialog);
    QCOMPARE(m_app.kiv().dialog() != nullptr, dialog);
}

void TestWholeTest::review_screenshot() {
    // Only on request and on a real X server: the review state with a wrong
    // line selected and explained, as the learner sees it.
    const QString dir = qEnvironmentVariable("KIV_SCREENSHOT_DIR");
    if (dir.isEmpty() || QGuiApplication::platformName() != QStringLiteral("xcb"))
        QSKIP("set KIV_SCREENSHOT_DIR and run on xcb for the review screenshot");
    open(kiv::story::story_content());
    kiv::test_support::QtLearnerDriver ui(m_app.program());
    bool saved = false;
    kiv::story::run_whole_test_story(
        m_app.kiv(), ui, kiv::story::story_plans().front(), [&](kiv::story::Moment moment) {
            if (moment != kiv::story::Moment::Explained)
                return;
            QTest::qWait(200);
            saved = m_app.view().grab().save(
                QDir(dir).filePath(QStringLiteral("screenshot-review.png")));
            // Long enough for a screen grabber outside to take the whole screen.
            QTest::qWait(3000);
        });
    QVERIFY(saved);
    QVERIFY2(ui.failures().isEmpty(), qPrintable(ui.failures().join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWholeTest)
#include "tst_whole_test.moc"
