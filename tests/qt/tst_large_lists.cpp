// The real main window over the largest content a list holds (32 767 phrases
// per side): a recording and a withdrawal made by real clicks change the list
// widgets one row at a time. Every row a widget's model reports inserted,
// removed, reset or changed is counted; a rebuilt list would show as a reset or
// as thousands of rows.
#include "content/numbers.h"
#include "frontends/qt/window_view.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"
#include "support/qt_helpers.h"
#include "support/qt_program.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

using kiv::test_support::click_row;
using kiv::test_support::control_widget;
using kiv::test_support::qtext;
using kiv::test_support::shown_selection;
using kiv::toolkit::qt::WindowView;

namespace {

// The largest number of phrases one side's list holds; both sides are filled to it.
constexpr int phrases = 32767;

// What one list widget's item model reports while it is watched.
struct RowSpy {
    // Each spy watches the list widget's item model from construction onward, so only changes made
    // after a RowSpy is built are counted.
    explicit RowSpy(QListWidget& list)
        : inserted(list.model(), &QAbstractItemModel::rowsInserted),
          removed(list.model(), &QAbstractItemModel::rowsRemoved),
          reset(list.model(), &QAbstractItemModel::modelReset),
          layout(list.model(), &QAbstractItemModel::layoutChanged),
          moved(list.model(), &QAbstractItemModel::rowsMoved),
          data(list.model(), &QAbstractItemModel::dataChanged) {}

    // Exactly one row went in at `row` (in_row) and/or came out at out_row;
    // -1 means none. Nothing else happened to the rows.
    [[nodiscard]] QString differs_from(int in_row, int out_row) const {
        // rowsInserted and rowsRemoved carry parent, first and last, so arguments 1 and 2 give the
        // row range. A negative row means the spy must have caught nothing.
        auto single = [](const QSignalSpy& spy, int row) -> QString {
            if (row < 0)
                return spy.isEmpty() ? QString() : QStringLiteral("%1 signals").arg(spy.size());
            if (spy.size() != 1)
                return QStringLiteral("%1 signals, not one").arg(spy.size());
            const int first = spy.front().at(1).toInt();
            const int last = spy.front().at(2).toInt();
            if (first != row || last != row)
                return QStringLiteral("rows %1..%2, not %3").arg(first).arg(last).arg(row);
            return {};
        };
        if (const QString m = single(inserted, in_row); !m.isEmpty())
            return QStringLiteral("inserted: ") + m;
        if (const QString m = single(removed, out_row); !m.isEmpty())
            return QStringLiteral("removed: ") + m;
        // Any reset, layout change, move or data change fails the check, even when the inserted
        // and removed rows were exactly right.
        if (!reset.isEmpty() || !layout.isEmpty() || !moved.isEmpty() || !data.isEmpty())
            return QStringLiteral("reset %1, layout %2, moved %3, data %4")
                .arg(reset.size())
                .arg(layout.size())
                .arg(moved.size())
                .arg(data.size());
        return {};
    }

    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy reset;
    QSignalSpy layout;
    QSignalSpy moved;
    QSignalSpy data;
};

} // namespace

class TestLargeLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void recording_moves_one_row_per_list_data();
    void recording_moves_one_row_per_list();
    void withdrawal_puts_one_row_back_per_list_data();
    void withdrawal_puts_one_row_back_per_list();

private:
    [[nodiscard]] QListWidget* list(int index) const;
    [[nodiscard]] QPushButton* button(int index) const;
    void record(int left_row, int right_row);
    void check_widgets_show_the_models();

    kiv::content::TestContent m_content;
    kiv::test_support::QtProgram m_app;
};

void TestLargeLists::initTestCase() {
    kiv::test_support::QtProgram::prepare_application();
    // The large content is generated once and reused, while init() starts a fresh program from it
    // before every test.
    m_content = kiv::testing::generated_content(phrases, phrases);
}

void TestLargeLists::init() {
    // As the program starts: the load step first, then the view reads the
    // filled lists.
    KIV_STEP(m_app.start(m_content));
    QCOMPARE(list(0)->count(), phrases);
    QCOMPARE(list(1)->count(), phrases);
}

void TestLargeLists::cleanup() {
    m_app.end();
}

// Slowo(0) and Slowo(1) are the two phrase sides, and Slowo(2) holds the recorded lines.
QListWidget* TestLargeLists::list(int index) const {
    return control_widget<QListWidget>(m_app.view(), "Slowo(" + std::to_string(index) + ")");
}

// Uprawl(0) records a pair, Uprawl(1) withdraws a line, and Uprawl(3) is Обясни, which also
// records.
QPushButton* TestLargeLists::button(int index) const {
    return control_widget<QPushButton>(m_app.view(), "Uprawl(" + std::to_string(index) + ")");
}

// Selects a row on each side by real clicks, then presses Uprawl(0); each call leaves one fewer
// phrase on each side.
void TestLargeLists::record(int left_row, int right_row) {
    click_row(*list(0), left_row);
    click_row(*list(1), right_row);
    QTest::mouseClick(button(0), Qt::LeftButton);
}

// Compares every row of all three lists against its model and stops at the first mismatch with one
// message, instead of running one QCOMPARE for each of the 32 767 rows.
void TestLargeLists::check_widgets_show_the_models() {
    for (int side = 0; side < 3; ++side) {
        const auto& model = m_app.kiv().Slowo[static_cast<std::size_t>(side)];
        QListWidget* w = list(side);
        QCOMPARE(w->count(), model.count());
        for (int row = 0; row < model.count(); ++row)
            if (w->item(row)->text() != qtext(model.text(row)))
                QFAIL(qPrintable(QStringLiteral("list %1 row %2 shows %3")
                                     .arg(side)
                                     .arg(row)
                                     .arg(w->item(row)->text())));
        QCOMPARE(shown_selection(*w), model.selected());
    }
}

void TestLargeLists::recording_moves_one_row_per_list_data() {
    QTest::addColumn<int>("left_row");
    QTest::addColumn<int>("right_row");
    QTest::addColumn<int>("button"); // Избрах, or Обясни, which records first
    QTest::newRow("first rows") << 0 << 0 << 0;
    // 32767 / 2 = 16383 on the left and 32767 / 3 = 10922 on the right.
    QTest::newRow("middle rows") << phrases / 2 << phrases / 3 << 0;
    QTest::newRow("last rows") << phrases - 1 << phrases - 1 << 0;
    QTest::newRow("Обясни records the pair") << phrases / 4 << phrases - 2 << 3;
}

void TestLargeLists::recording_moves_one_row_per_list() {
    QFETCH(int, left_row);
    QFETCH(int, right_row);
    QFETCH(int, button);
    click_row(*list(0), left_row);
    click_row(*list(1), right_row);
    QCOMPARE(m_app.kiv().Slowo[0].selected(), left_row);
    QCOMPARE(m_app.kiv().Slowo[1].selected(), right_row);
    // The rows beside the recorded one keep their widget items.
    QListWidgetItem* before = list(0)->item(left_row - 1);
    QListWidgetItem* after = list(0)->item(left_row + 1);

    // The spies are made after the selection clicks, so only the recording itself is counted.
    const RowSpy left(*list(0));
    const RowSpy right(*list(1));
    const RowSpy lines(*list(2));
    QTest::mouseClick(this->button(button), Qt::LeftButton);

    QCOMPARE(m_app.kiv().Slowo[2].count(), 1);
    QVERIFY2(left.differs_from(-1, left_row).isEmpty(),
             qPrintable(left.differs_from(-1, left_row)));
    QVERIFY2(right.differs_from(-1, right_row).isEmpty(),
             qPrintable(right.differs_from(-1, right_row)));
    // The new line must arrive as one insertion at row 0, and nothing may be removed from the
    // lines list.
    QVERIFY2(lines.differs_from(0, -1).isEmpty(), qPrintable(lines.differs_from(0, -1)));
    QCOMPARE(list(0)->item(left_row - 1), before);
    // The item that was below the recorded row has moved up into its place as the same object, so
    // the widget removed one row rather than rebuilding its items.
    QCOMPARE(list(0)->item(left_row), after);
    check_widgets_show_the_models();
    QVERIFY(kiv::testing::invariants_hold(m_app.kiv()));
}

void TestLargeLists::withdrawal_puts_one_row_back_per_list_data() {
    QTest::addColumn<int>("line");
    QTest::newRow("first line") << 0;
    QTest::newRow("middle line") << 1;
    QTest::newRow("last line") << 2;
}

void TestLargeLists::withdrawal_puts_one_row_back_per_list() {
    QFETCH(int, line);
    // Three recordings leave 32767 - 3 phrases per side and three lines, one for each withdrawal
    // row in the data.
    record(0, phrases - 1);
    record(phrases / 2, phrases / 3);
    record(phrases - 3, 5);
    QCOMPARE(list(2)->count(), 3);
    click_row(*list(2), line);
    QCOMPARE(m_app.kiv().Slowo[2].selected(), line);
    // dum_N[2] and dum_N[3] give the line's phrase numbers counted from 1, so 1 is subtracted to
    // index the generated content and recover each phrase's text before it is withdrawn.
    const std::string left_phrase = m_content.Danni[0].text(
        static_cast<int>(kiv::content::read_number(m_app.kiv().dum_N[2].text(line))) - 1);
    const std::string right_phrase = m_content.Danni[1].text(
        static_cast<int>(kiv::content::read_number(m_app.kiv().dum_N[3].text(line))) - 1);

    const RowSpy left(*list(0));
    const RowSpy right(*list(1));
    const RowSpy lines(*list(2));
    QTest::mouseClick(button(1), Qt::LeftButton);

    // Each phrase is back at its alphabetical place, which the widget got as
    // one new row.
    const auto& left_model = m_app.kiv().Slowo[0].entries();
    const auto& right_model = m_app.kiv().Slowo[1].entries();
    // std::find returns end when the phrase is missing, which gives a row equal to count, and the
    // range checks below then fail.
    const int left_row = static_cast<int>(
        std::find(left_model.begin(), left_model.end(), left_phrase) - left_model.begin());
    const int right_row = static_cast<int>(
        std::find(right_model.begin(), right_model.end(), right_phrase) - right_model.begin());
    // Withdrawing one of the three lines returns one phrase per side: 32767 - 3 + 1 = 32765.
    QCOMPARE(m_app.kiv().Slowo[0].count(), phrases - 2);
    QVERIFY(left_row < m_app.kiv().Slowo[0].count());
    QVERIFY(right_row < m_app.kiv().Slowo[1].count());
    QVERIFY2(left.differs_from(left_row, -1).isEmpty(),
             qPrintable(left.differs_from(left_row, -1)));
    QVERIFY2(right.differs_from(right_row, -1).isEmpty(),
             qPrintable(right.differs_from(right_row, -1)));
    // The withdrawn line must leave as a single removal at its own row, with no insertion.
    QVERIFY2(lines.differs_from(-1, line).isEmpty(), qPrintable(lines.differs_from(-1, line)));
    check_widgets_show_the_models();
    QVERIFY(kiv::testing::invariants_hold(m_app.kiv()));
}

QTEST_MAIN(TestLargeLists)
#include "tst_large_lists.moc"
