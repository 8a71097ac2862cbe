// The colour and font dialog through real widgets: "Color" in the main
// window's menu bar opens it, the learner steps sliders with the keyboard,
// clicks an option button and a size, and "Запис" in the dialog's menu bar
// repaints the real main window.
#include "appearance/cwiat.h"
#include "frontends/qt/qt_conversions.h"
#include "frontends/qt/window_view.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "support/qt_helpers.h"
#include "support/qt_program.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <memory>

using kiv::test_support::click_menu;
using kiv::toolkit::qt::WindowView;

namespace {

// The program as main() starts it.
struct Session {
    // Members are initialised in declaration order, so program must stay first: kiv and view are
    // references into it and would bind to an unconstructed object if moved above it.
    kiv::app::Program program{kiv::content::built_in_content()};
    kiv::run::Kiv& kiv = program.kiv();
    WindowView& view = program.main_view();
};

// A dialog window counts only while it is visible and still has a model, so a view that has been
// hidden or detached but not yet deleted is not returned; returns nullptr when no such top-level
// view exists.
WindowView* open_dialog_view() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* view = dynamic_cast<WindowView*>(w);
        if (view && view->objectName() == QLatin1String("Cwiat") && view->model() &&
            view->isVisible())
            return view;
    }
    return nullptr;
}

// qobject_cast yields nullptr both when the window has no control of that name and when the
// control is not a W.
template <typename W> W* widget(WindowView& window, const char* control_name) {
    return qobject_cast<W*>(window.native_control(control_name));
}

QColor colour(kiv::base::Colour c) {
    return kiv::toolkit::qt::to_qcolor(c);
}

} // namespace

class TestColourDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Set once for the whole run, before any Session is built, so every test sees the same
    // collation.
    void initTestCase() { kiv::platform::set_collation_locale("bg"); }
    // Closing a dialog schedules its deletion; flushing deferred deletes here keeps one test's
    // leftover views out of the next test's topLevelWidgets() scan.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void colorOpensOneDialogShowingTheAppearanceList();
    void keySteppingASliderWritesTheCurrentTarget_data();
    void keySteppingASliderWritesTheCurrentTarget();
    void sliderValueSetByCodeRunsNoHandler();
    void zapisRepaintsTheMainWindow();
    void otkazLeavesTheMainWindowAsItWas();
};

void TestColourDialog::colorOpensOneDialogShowingTheAppearanceList() {
    Session s;
    click_menu(s.view, "Cwqt");
    WindowView* dialog = open_dialog_view();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Формиране на цвят/избор на шрифт"));
    QCOMPARE(dialog->client_area()->palette().color(QPalette::Window), colour(8421504));
    // 5535 / 15 = 369 and 4710 / 15 = 314, so the client area is sized at 15 twips per pixel.
    QCOMPARE(dialog->client_area()->size(), QSize(369, 314)); // 5535 x 4710 twips
    // Only the second font list is a native widget here; no widget exists under the name
    // List_font(0).
    QVERIFY(dialog->native_control("List_font(0)") == nullptr);
    // The red slider starts at 128, which matches the window target's first swatch colour of 128.
    QCOMPARE(widget<QSlider>(*dialog, "Slider1(0)")->value(), 128);
    QCOMPARE(widget<QLabel>(*dialog, "Label_ST(0)")->text(), QStringLiteral("R"));
    QCOMPARE(widget<QLabel>(*dialog, "Label_Cv(3)")->text(), QStringLiteral("Цвят"));
    QCOMPARE(widget<QLineEdit>(*dialog, "Text_Cv(0)")->palette().color(QPalette::Base),
             colour(16777215));
    QCOMPARE(widget<QRadioButton>(*dialog, "Option1(1)")->palette().color(QPalette::Window),
             colour(16777215));
    QVERIFY(widget<QRadioButton>(*dialog, "Option1(0)")->isChecked());
    // Each option button shows its target's colour as a swatch beside the
    // indicator: what is painted there, not only the palette.
    const kiv::base::Colour swatches[] = {128, 16777215, 8};
    // The three targets are window, text background and text colour; their starting colours are in
    // swatches, in option order.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Option1(" + std::to_string(i) + ")";
        auto* option = widget<QRadioButton>(*dialog, name.c_str());
        // The swatch is checked by sampling the grabbed image two pixels in from the right edge at
        // mid height, so a palette that is set but never painted fails.
        const QImage painted = option->grab().toImage();
        // The swatch is the option button's own painted background.
        QCOMPARE(painted.pixelColor(painted.width() - 2, painted.height() / 2),
                 colour(swatches[i]));
    }
    auto* sizes = widget<QListWidget>(*dialog, "List_font(1)");
    QCOMPARE(sizes->selectedItems().size(), 1);
    QCOMPARE(sizes->selectedItems().front()->text(), QStringLiteral("12"));
    QCOMPARE(widget<QSlider>(*dialog, "Slider1(0)")->toolTip(),
             QStringLiteral("Промяна на стойн остта на червената съставка "));

    // "Color" again brings the same dialog forward.
    widget<QRadioButton>(*dialog, "Option1(2)")->click();
    // A second click must reuse the open dialog rather than build a new one; the identity check
    // and the kept Option1(2) selection together show the model was not reset.
    click_menu(s.view, "Cwqt");
    QCOMPARE(open_dialog_view(), dialog);
    QVERIFY(widget<QRadioButton>(*dialog, "Option1(2)")->isChecked());
    // Clicking the third option sets the model's Current_Target to index 2.
    QCOMPARE(s.kiv.dialog()->Current_Target, 2);
}

void TestColourDialog::keySteppingASliderWritesTheCurrentTarget_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("colour_entry");
    QTest::addColumn<QString>("code");

    // Window red starts at 128, so End takes it to the maximum of 255 and the entry reads 255, or
    // hex FF.
    QTest::newRow("window red to the end") << 0 << 0 << int(Qt::Key_End) << 255 << "255"
                                           << "Цвят в 10/16-тичен код = 255 /HFF";
    // Right steps a horizontal slider up by one: 128 becomes 129, hex 81.
    QTest::newRow("window red one step") << 0 << 0 << int(Qt::Key_Right) << 129 << "129"
                                         << "Цвят в 10/16-тичен код = 129 /H81";
    // Text background starts at 16777215, so its green is 255; PageDown drops it by a page to 250,
    // and the entry becomes hex FFFAFF, which is 16775935.
    QTest::newRow("text background green down a page")
        << 1 << 1 << int(Qt::Key_PageDown) << 250 << "16775935"
        << "Цвят в 10/16-тичен код = 16775935 /HFFFAFF";
    // Text colour starts at 8, so its blue is 0; Up raises it to 1, and the entry becomes 8 +
    // 65536 = 65544, hex 10008, showing blue is held in the third byte.
    QTest::newRow("text colour blue up a step") << 2 << 2 << int(Qt::Key_Up) << 1 << "65544"
                                                << "Цвят в 10/16-тичен код = 65544 /H10008";
}

void TestColourDialog::keySteppingASliderWritesTheCurrentTarget() {
    QFETCH(int, target);
    QFETCH(int, slider);
    QFETCH(int, key);
    QFETCH(int, value);
    QFETCH(QString, colour_entry);
    QFETCH(QString, code);

    Session s;
    click_menu(s.view, "Cwqt");
    WindowView* dialog = open_dialog_view();
    QVERIFY(dialog != nullptr);
    const std::string option = "Option1(" + std::to_string(target) + ")";
    // The target is chosen by a real mouse click so the option's handler runs; the next line
    // checks that it reached the model.
    QTest::mouseClick(widget<QRadioButton>(*dialog, option.c_str()), Qt::LeftButton);
    QCOMPARE(int(s.kiv.dialog()->Current_Target), target);

    const std::string name = "Slider1(" + std::to_string(slider) + ")";
    auto* w = widget<QSlider>(*dialog, name.c_str());
    // keyClick delivers to w only, but focus is set first so the slider behaves as it would for a
    // learner tabbing to it.
    w->setFocus();
    QTest::keyClick(w, Qt::Key(key));

    QCOMPARE(w->value(), value);
    QCOMPARE(s.kiv.dialog()->Slider1[static_cast<std::size_t>(slider)].value(), value);
    // Cweta[0] holds four entries per target: the mixed colour at 4·target+3, then red, green and
    // blue. Target 1 green, for example, uses entries 7 and 9.
    const int colour_index = 4 * target + 3;
    QCOMPARE(QString::fromStdString(s.kiv.Cweta[0].text(colour_index)), colour_entry);
    QCOMPARE(QString::fromStdString(s.kiv.Cweta[0].text(colour_index + slider + 1)),
             QString::number(value));
    const std::string value_label = "Label_ST(" + std::to_string(slider) + ")";
    QCOMPARE(widget<QLabel>(*dialog, value_label.c_str())->text(), QString::number(value));
    QCOMPARE(widget<QLabel>(*dialog, "Label_Cv(3)")->text(), code);
    // The swatch, the preview and the option button must all show the number just written into the
    // entry.
    const QColor mixed = colour(colour_entry.toUInt());
    QCOMPARE(widget<QWidget>(*dialog, "picColor")->palette().color(QPalette::Window), mixed);
    QCOMPARE(widget<QRadioButton>(*dialog, option.c_str())->palette().color(QPalette::Window),
             mixed);
    // The main window waits for "Запис".
    QCOMPARE(s.view.client_area()->palette().color(QPalette::Window), colour(32768));
}

void TestColourDialog::sliderValueSetByCodeRunsNoHandler() {
    Session s;
    click_menu(s.view, "Cwqt");
    WindowView* dialog = open_dialog_view();
    QVERIFY(dialog != nullptr);
    // model is a reference to the dialog object the program owns; it stays valid only while the
    // dialog is open.
    kiv::appearance::Cwiat& model = *s.kiv.dialog();
    auto* red = widget<QSlider>(*dialog, "Slider1(0)");
    // A snapshot of every entry, so any write caused by the two value changes below shows up as a
    // difference.
    const auto entries = s.kiv.Cweta[0].entries();

    // The program's value reaches the widget and nothing else.
    model.Slider1[0].set_value(40);
    QCOMPARE(red->value(), 40);
    // A value put into the widget by code is no learner move either.
    red->setValue(90);
    // Setting the widget from code must not flow back into the model or the entries: red stays at
    // 40 and the labels keep their initial texts.
    QCOMPARE(model.Slider1[0].value(), 40);
    QCOMPARE(s.kiv.Cweta[0].entries(), entries);
    QCOMPARE(widget<QLabel>(*dialog, "Label_ST(0)")->text(), QStringLiteral("R"));
    QCOMPARE(widget<QLabel>(*dialog, "Label_Cv(3)")->text(), QStringLiteral("Цвят"));
}

void TestColourDialog::zapisRepaintsTheMainWindow() {
    Session s;
    // Font and button colour are taken before the dialog opens, so the checks at the end can show
    // that Запис leaves them untouched.
    auto* ndapis = widget<QLabel>(s.view, "Ndapis");
    const QFont ndapis_font = ndapis->font();
    const QColor button_colour =
        s.view.native_control("Uprawl(0)")->palette().color(QPalette::Button);

    click_menu(s.view, "Cwqt");
    WindowView* dialog = open_dialog_view();
    QVERIFY(dialog != nullptr);

    // Text background: green down to 0, so the text areas turn magenta.
    QTest::mouseClick(widget<QRadioButton>(*dialog, "Option1(1)"), Qt::LeftButton);
    auto* green = widget<QSlider>(*dialog, "Slider1(1)");
    green->setFocus();
    // Home takes green from 255 to 0, so white 16777215 becomes hex FF00FF, which is 16711935.
    QTest::keyClick(green, Qt::Key_Home);
    // Size 14, clicked where the learner sees it.
    auto* sizes = widget<QListWidget>(*dialog, "List_font(1)");
    // Row 6 is expected to be size 14. It is scrolled into view and clicked at its visible centre,
    // and Cweta[0] entry 2 confirms the size that was taken.
    QListWidgetItem* fourteen = sizes->item(6);
    sizes->scrollToItem(fourteen);
    QTest::mouseClick(sizes->viewport(), Qt::LeftButton, Qt::NoModifier,
                      sizes->visualItemRect(fourteen).center());
    QCOMPARE(QString::fromStdString(s.kiv.Cweta[0].text(2)), QStringLiteral("14"));

    click_menu(*dialog, "mnu_zapis");
    // Closing the dialog only schedules deletion, so deferred deletes are flushed before checking
    // that no dialog view is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(open_dialog_view() == nullptr);
    QVERIFY(s.kiv.dialog() == nullptr);

    const QColor magenta = colour(16711935);
    // The window target was never changed in this test, so the main window now takes the dialog's
    // starting 128 in place of its own 32768.
    QCOMPARE(s.view.client_area()->palette().color(QPalette::Window), colour(128));
    for (const char* name : {"Slowo(0)", "Slowo(1)", "Slowo(2)", "Prowerka(0)"}) {
        QWidget* w = s.view.native_control(name);
        QVERIFY2(w != nullptr, name);
        QCOMPARE(w->palette().color(QPalette::Base), magenta);
        // Colour 8 is the text colour target's starting swatch, applied unchanged.
        QCOMPARE(w->palette().color(QPalette::Text), colour(8));
        QCOMPARE(w->font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(w->font().pixelSize(), kiv::toolkit::qt::font_pixel_size(14.0));
    }
    QCOMPARE(ndapis->palette().color(QPalette::Window), magenta);
    QCOMPARE(ndapis->palette().color(QPalette::WindowText), colour(8));
    // Ndapis takes the colours but keeps its font, and Uprawl(0) keeps its button colour: Запис
    // repaints only these parts.
    QCOMPARE(ndapis->font(), ndapis_font);
    QCOMPARE(s.view.native_control("Uprawl(0)")->palette().color(QPalette::Button), button_colour);
}

void TestColourDialog::otkazLeavesTheMainWindowAsItWas() {
    Session s;
    click_menu(s.view, "Cwqt");
    WindowView* dialog = open_dialog_view();
    QVERIFY(dialog != nullptr);
    auto* red = widget<QSlider>(*dialog, "Slider1(0)");
    red->setFocus();
    // End moves window red from 128 to 255 before the dialog is cancelled.
    QTest::keyClick(red, Qt::Key_End);
    click_menu(*dialog, "mnu_Otkaz");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(open_dialog_view() == nullptr);
    // 32768 is the colour the main window had before the dialog opened.
    QCOMPARE(s.view.client_area()->palette().color(QPalette::Window), colour(32768));

    // The next opening shows the moved colour.
    click_menu(s.view, "Cwqt");
    dialog = open_dialog_view();
    QVERIFY(dialog != nullptr);
    // Отказ does not undo the entries: the reopened dialog reads red 255 back from them.
    QCOMPARE(widget<QWidget>(*dialog, "picColor")->palette().color(QPalette::Window), colour(255));
    QCOMPARE(widget<QSlider>(*dialog, "Slider1(0)")->value(), 255);
}

QTEST_MAIN(TestColourDialog)
#include "tst_colour_dialog.moc"
