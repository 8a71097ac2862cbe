// What assistive technology reads from the real widgets, through Qt's
// accessibility interfaces (the ones the AT-SPI bridge serves on Linux), the
// action it selects a row with, and the colour dialog's keyboard order. The
// events of each change need a running bridge: scripts/a11y-test.sh checks
// them on the accessibility bus.
#include "appearance/cwiat.h"
#include "frontends/qt/window_view.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"
#include "support/qt_helpers.h"
#include "support/qt_program.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <memory>

using kiv::test_support::click_menu;
using kiv::test_support::click_row;
using kiv::test_support::control_widget;
using kiv::test_support::qtext;
using kiv::toolkit::qt::WindowView;

namespace {

QString accessible(QObject* object, QAccessible::Text what) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(what) : QStringLiteral("(no interface)");
}

// The whole text of the object's text interface.
QString accessible_text(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QStringLiteral("(no text interface)");
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void labels_are_named_by_what_they_show();
    void count_and_grade_are_read();
    void verdict_and_explanation_are_read();
    void verdict_box_reads_whole();
    void toggle_action_selects_a_line();
    void dialog_tab_order_data();
    void dialog_tab_order();

private:
    QWidget* widget(const char* name) const { return m_app.view().native_control(name); }
    QListWidget* list(int index) const {
        return control_widget<QListWidget>(m_app.view(), "Slowo(" + std::to_string(index) + ")");
    }
    void record(int left_item, int right_item);
    void evaluate();

    // The dialog's view while the dialog is open.
    WindowView* dialog_view() const {
        return m_app.kiv().dialog() ? m_app.program().desktop().view(*m_app.kiv().dialog())
                                    : nullptr;
    }

    kiv::test_support::QtProgram m_app;
};

void TestAccessibility::initTestCase() {
    kiv::test_support::QtProgram::prepare_application();
}

void TestAccessibility::init() {
    m_app.start(kiv::content::built_in_content());
}

void TestAccessibility::cleanup() {
    m_app.end();
}

void TestAccessibility::record(int left_item, int right_item) {
    for (const auto& [side, item] : {std::pair{0, left_item}, std::pair{1, right_item}}) {
        const int row = kiv::testing::row_of(m_app.kiv(), side, item);
        QVERIFY(row >= 0);
        click_row(*list(side), row);
    }
    QTest::mouseClick(static_cast<QPushButton*>(widget("Uprawl(0)")), Qt::LeftButton);
}

void TestAccessibility::evaluate() {
    auto* button = static_cast<QPushButton*>(widget("Uprawl(2)"));
    QTest::mouseClick(static_cast<QPushButton*>(widget("Uprawl(0)")), Qt::LeftButton);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestAccessibility::labels_are_named_by_what_they_show() {
    QWidget* result = widget("Ndapis");
    QCOMPARE(accessible(result, QAccessible::Name), QStringLiteral("Оставащи:"));
    QCOMPARE(accessible(result, QAccessible::Description),
             QStringLiteral("Извежда резултатите в края на теста"));
    // The other controls keep their own names, their tooltips described.
    QCOMPARE(accessible(widget("Prowerka(1)"), QAccessible::Name),
             QStringLiteral("Вярно или грешно"));
    QCOMPARE(accessible(widget("Slowo(2)"), QAccessible::Description),
             QStringLiteral("Набор от вече въведени отговори"));

    // Every label of the dialog, as it opens and after a slider move.
    click_menu(m_app.view(), "Cwqt");
    QVERIFY(dialog_view());
    kiv::appearance::Cwiat* dialog = m_app.kiv().dialog();
    QVERIFY(dialog);
    auto check_labels = [&] {
        for (const kiv::toolkit::Control* c : dialog->controls()) {
            const auto* label = dynamic_cast<const kiv::toolkit::Label*>(c);
            if (!label)
                continue;
            QWidget* w = dialog_view()->native_control(label->name());
            QVERIFY2(w, label->name().c_str());
            QCOMPARE(accessible(w, QAccessible::Name), qtext(label->caption()));
            QCOMPARE(accessible(w, QAccessible::Description), qtext(label->tooltip()));
        }
    };
    check_labels();
    if (QTest::currentTestFailed())
        return;
    auto* red = qobject_cast<QSlider*>(dialog_view()->native_control("Slider1(0)"));
    QVERIFY(red);
    red->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(red, Qt::Key_Right);
    QCOMPARE(accessible(dialog_view()->native_control("Label_ST(0)"), QAccessible::Name),
             QStringLiteral("129"));
    check_labels();
}

void TestAccessibility::count_and_grade_are_read() {
    QWidget* result = widget("Ndapis");
    record(1, 1);
    QCOMPARE(accessible(result, QAccessible::Name), QStringLiteral("Остават: 24"));
    click_row(*list(2), 0);
    QTest::mouseClick(static_cast<QPushButton*>(widget("Uprawl(1)")), Qt::LeftButton);
    QCOMPARE(accessible(result, QAccessible::Name), QStringLiteral("Остават: 25"));

    // 25 pairs, items 2 to 7 with swapped partners: 19 right, 76%.
    for (int item = 1; item <= 25; ++item) {
        const int partner = item >= 2 && item <= 7 ? (item % 2 == 0 ? item + 1 : item - 1) : item;
        record(item, partner);
        if (QTest::currentTestFailed())
            return;
    }
    evaluate();
    QCOMPARE(accessible(result, QAccessible::Name), QStringLiteral("Верни: 76%"));
    QCOMPARE(static_cast<QLabel*>(result)->text(), QStringLiteral("Верни: 76%"));
    QCOMPARE(accessible(result, QAccessible::Description),
             QStringLiteral("Извежда резултатите в края на теста"));
}

void TestAccessibility::verdict_and_explanation_are_read() {
    for (const auto& [left, right] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 3}})
        record(left, right);
    QWidget* indicator = widget("Prowerka(1)");
    for (const auto& [line, verdict] : {std::pair{0, "НЕ"}, std::pair{2, "ДА"}}) {
        click_row(*list(2), line);
        QCOMPARE(accessible_text(indicator), QString::fromUtf8(verdict));
        QCOMPARE(accessible(indicator, QAccessible::Name), QStringLiteral("Вярно или грешно"));
        QCOMPARE(accessible(indicator, QAccessible::Description),
                 QStringLiteral("зелено - Вярно; червено - Грешно"));
    }

    // Before evaluation "Обясни" records the selected pair and explains it.
    click_row(*list(0), kiv::testing::row_of(m_app.kiv(), 0, 5));
    click_row(*list(1), kiv::testing::row_of(m_app.kiv(), 1, 7));
    QTest::mouseClick(static_cast<QPushButton*>(widget("Uprawl(3)")), Qt::LeftButton);
    const QString sentence = QLatin1Char('"') + qtext(m_app.kiv().content().Danni[0].text(4)) +
                             QStringLiteral("\" е във връзка с \"") +
                             qtext(m_app.kiv().content().Danni[1].text(4)) + QLatin1Char('"');
    QWidget* box = widget("Prowerka(0)");
    QVERIFY2(accessible_text(box).contains(sentence), qPrintable(accessible_text(box)));
    QCOMPARE(accessible(box, QAccessible::Name), QStringLiteral("Указания и обяснения"));
}

void TestAccessibility::verdict_box_reads_whole() {
    // Line 0 wrong, then enough lines for "Оцени".
    for (int item = 1; item <= 19; ++item)
        record(item, item == 1 ? 2 : item == 2 ? 1 : item);
    evaluate();
    if (QTest::currentTestFailed())
        return;
    auto* indicator = qobject_cast<QLineEdit*>(widget("Prowerka(1)"));
    QVERIFY(indicator && indicator->isVisible());
    QCOMPARE(indicator->text(), QStringLiteral("НЕ"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(indicator);
    QVERIFY(iface && iface->textInterface());
    QAccessibleTextInterface* text = iface->textInterface();
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QVERIFY(iface->state().readOnly);
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("НЕ"));
    QCOMPARE(text->characterCount(), 2);

    // A screen reader speaks a line run by run of its text attributes: one
    // run, the whole line, wherever it asks.
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 2);
    }
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(1, QAccessible::LineBoundary, &start, &end), QStringLiteral("НЕ"));
    QCOMPARE(text->textAtOffset(-2, QAccessible::LineBoundary, &start, &end), QStringLiteral("НЕ"));

    // Tabbing in selects the whole verdict, as on Windows, and the reader
    // can tell so.
    indicator->setFocus(Qt::TabFocusReason);
    QVERIFY(indicator->hasFocus());
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 2));
    QCOMPARE(text->cursorPosition(), 2);

    // Each character where the box draws it: the point a quarter into its
    // rectangle is nearest the place before it. The line places its text as
    // it paints.
    indicator->repaint();
    const QRect box(indicator->mapToGlobal(QPoint(0, 0)), indicator->size());
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect character = text->characterRect(offset);
        QVERIFY2(box.contains(character), qPrintable(QString::number(offset)));
        QVERIFY(character.width() > 0);
        const QPoint quarter(character.left() + character.width() / 4, character.center().y());
        QCOMPARE(text->offsetAtPoint(quarter), offset);
    }
    QVERIFY(text->characterRect(2).isNull());
}

void TestAccessibility::toggle_action_selects_a_line() {
    // A screen reader selects a row by its toggle action, which adds the row
    // to the selection: the model must take the new row, not keep the old.
    QListWidget* left = list(0);
    QCOMPARE(m_app.kiv().Slowo[0].selected(), 0);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(left);
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(3, 0);
    QVERIFY(cell && cell->actionInterface());
    QVERIFY(cell->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(m_app.kiv().Slowo[0].selected(), 3);
    QCOMPARE(left->selectedItems().size(), 1);
    QCOMPARE(left->row(left->selectedItems().front()), 3);
    // The hidden id list followed, as for a click.
    QCOMPARE(m_app.kiv().dum_N[0].selected(), 3);
    QVERIFY(kiv::testing::invariants_hold(m_app.kiv()));
}

void TestAccessibility::dialog_tab_order_data() {
    QTest::addColumn<int>("target");
    QTest::newRow("as opened") << 0;
    QTest::newRow("second target chosen") << 1;
}

void TestAccessibility::dialog_tab_order() {
    QFETCH(int, target);
    click_menu(m_app.view(), "Cwqt");
    QVERIFY(dialog_view());
    QVERIFY(QTest::qWaitForWindowExposed(dialog_view()));
    dialog_view()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog_view()));
    QWidget* swatch = dialog_view()->native_control("picColor");
    QCOMPARE(QApplication::focusWidget(), swatch);
    if (target != 0) {
        m_app.kiv().dialog()->Option1[static_cast<std::size_t>(target)].click_by_user();
        swatch->setFocus(Qt::OtherFocusReason);
    }

    // The three option buttons are one group: Tab stops at the chosen one,
    // the arrows move within the group.
    QStringList chain{"picColor",
                      "Slider1(0)",
                      "Slider1(1)",
                      "Slider1(2)",
                      "List_font(1)",
                      "Text_Cv(0)",
                      QStringLiteral("Option1(%1)").arg(target)};
    QStringList forward;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.append(QApplication::focusWidget()->objectName());
    }
    QStringList expected = chain.mid(1);
    expected.append(chain.front());
    QCOMPARE(forward, expected);
    QStringList backward;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(backward, QStringList(chain.rbegin(), chain.rend()));
    // Moving through the order clicked nothing: the target is as it was.
    QCOMPARE(m_app.kiv().dialog()->Current_Target, target);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
