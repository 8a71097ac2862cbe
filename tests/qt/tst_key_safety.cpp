// Every key a learner may press, in every control that can take the focus in
// the main window, the colour dialog and the pictures window: the program
// keeps running, no window closes, and the models change only as that key
// means in that control. A twin of the models, without any view, is driven
// to the same state and given the key's meaning through the learner's entry
// points; after the key both must hold exactly the same.
#include "appearance/cwiat.h"
#include "frontends/qt/qt_conversions.h"
#include "frontends/qt/screen_fonts.h"
#include "frontends/qt/window_view.h"
#include "run/kiv.h"
#include "run/pictures_window.h"
#include "support/key_table.h"
#include "support/picture_content.h"
#include "support/qt_helpers.h"
#include "support/qt_program.h"
#include "toolkit/slider.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <string>

using kiv::toolkit::qt::WindowView;

namespace {

using kiv::test_support::KeyId;
using kiv::test_support::Meaning;
using kiv::test_support::Stage;

struct QtKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

QtKey qt_key(KeyId id) {
    switch (id) {
    case KeyId::Esc:
        return {Qt::Key_Escape, Qt::NoModifier};
    case KeyId::Enter:
        return {Qt::Key_Return, Qt::NoModifier};
    case KeyId::Space:
        return {Qt::Key_Space, Qt::NoModifier};
    case KeyId::Tab:
        return {Qt::Key_Tab, Qt::NoModifier};
    case KeyId::ShiftTab:
        return {Qt::Key_Backtab, Qt::ShiftModifier};
    case KeyId::Left:
        return {Qt::Key_Left, Qt::NoModifier};
    case KeyId::Right:
        return {Qt::Key_Right, Qt::NoModifier};
    case KeyId::Up:
        return {Qt::Key_Up, Qt::NoModifier};
    case KeyId::Down:
        return {Qt::Key_Down, Qt::NoModifier};
    case KeyId::Home:
        return {Qt::Key_Home, Qt::NoModifier};
    case KeyId::End:
        return {Qt::Key_End, Qt::NoModifier};
    case KeyId::PageUp:
        return {Qt::Key_PageUp, Qt::NoModifier};
    case KeyId::PageDown:
        return {Qt::Key_PageDown, Qt::NoModifier};
    case KeyId::Delete:
        return {Qt::Key_Delete, Qt::NoModifier};
    case KeyId::Backspace:
        return {Qt::Key_Backspace, Qt::NoModifier};
    case KeyId::CtrlA:
        return {Qt::Key_A, Qt::ControlModifier};
    case KeyId::CtrlC:
        return {Qt::Key_C, Qt::ControlModifier};
    case KeyId::CtrlV:
        return {Qt::Key_V, Qt::ControlModifier};
    case KeyId::CtrlX:
        return {Qt::Key_X, Qt::ControlModifier};
    case KeyId::CtrlZ:
        return {Qt::Key_Z, Qt::ControlModifier};
    case KeyId::F1:
        return {Qt::Key_F1, Qt::NoModifier};
    case KeyId::F2:
        return {Qt::Key_F2, Qt::NoModifier};
    case KeyId::F3:
        return {Qt::Key_F3, Qt::NoModifier};
    case KeyId::F4:
        return {Qt::Key_F4, Qt::NoModifier};
    case KeyId::F5:
        return {Qt::Key_F5, Qt::NoModifier};
    case KeyId::F6:
        return {Qt::Key_F6, Qt::NoModifier};
    case KeyId::F7:
        return {Qt::Key_F7, Qt::NoModifier};
    case KeyId::F8:
        return {Qt::Key_F8, Qt::NoModifier};
    case KeyId::F9:
        return {Qt::Key_F9, Qt::NoModifier};
    case KeyId::F10:
        return {Qt::Key_F10, Qt::NoModifier};
    case KeyId::F11:
        return {Qt::Key_F11, Qt::NoModifier};
    case KeyId::F12:
        return {Qt::Key_F12, Qt::NoModifier};
    case KeyId::AltF4:
        return {Qt::Key_F4, Qt::AltModifier};
    }
    return {Qt::Key_unknown, Qt::NoModifier};
}

// Alt+F4 is the window manager's to turn into a close, and offscreen there
// is none: typed here it would reach the control as a plain key.
bool typed_here(KeyId id) {
    return id != KeyId::AltF4;
}

// Where Qt's controls go on the keys toolkits do not agree on: a horizontal
// QSlider steps up on Right and Up and by its page on PgUp, down on Left,
// Down and PgDn; a one-column QListWidget keeps its row on Left and Right.
kiv::test_support::MoveRules qt_move_rules() {
    kiv::test_support::MoveRules rules;
    rules.list_moves_sideways = false;
    rules.slider_left = -1;
    rules.slider_right = 1;
    rules.slider_up = 1;
    rules.slider_down = -1;
    rules.slider_page_up = kiv::toolkit::Slider::kPageStep;
    rules.slider_page_down = -kiv::toolkit::Slider::kPageStep;
    return rules;
}

} // namespace

Q_DECLARE_METATYPE(kiv::test_support::Stage)

class TestKeySafety : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void key_in_control_data();
    void key_in_control();

private:
    // The real program: models, views for every window, and the way the
    // program ends.
    kiv::test_support::QtProgram m_app;
    // Reads the program's content: ended first.
    std::unique_ptr<kiv::run::Kiv> m_twin;
    std::shared_ptr<const kiv::toolkit::ScreenFonts> m_fonts;
    bool m_ended = false;
};

void TestKeySafety::initTestCase() {
    kiv::test_support::QtProgram::prepare_application();
    m_fonts = kiv::toolkit::qt::system_screen_fonts();
}

void TestKeySafety::cleanup() {
    m_twin.reset();
    m_app.end();
}

void TestKeySafety::key_in_control_data() {
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");

    const auto keys = kiv::test_support::all_keys();
    for (const auto& place : kiv::test_support::places())
        for (const std::string& control : place.controls)
            for (std::size_t k = 0; k < keys.size(); ++k)
                if (typed_here(keys[k].id))
                    QTest::addRow("%s %s %s", kiv::test_support::stage_name(place.stage),
                                  control.c_str(), keys[k].name)
                        << place.stage << QString::fromStdString(control) << static_cast<int>(k);
}

void TestKeySafety::key_in_control() {
    using kiv::test_support::first_difference;
    using kiv::test_support::state_of;
    QFETCH(Stage, stage);
    QFETCH(QString, control);
    QFETCH(int, key);
    const KeyId id = kiv::test_support::all_keys()[static_cast<std::size_t>(key)].id;
    const QtKey typed = qt_key(id);

    KIV_STEP(m_app.start_owning(kiv::test_support::picture_content()));
    m_app.kiv().on_end_program = [this] { m_ended = true; };
    m_ended = false;
    m_twin = std::make_unique<kiv::run::Kiv>(m_app.kiv().content());
    m_twin->set_screen_fonts(m_fonts);
    m_twin->show();
    bool twin_ended = false;
    m_twin->on_end_program = [&twin_ended] { twin_ended = true; };

    kiv::test_support::bring_to(m_app.kiv(), stage);
    kiv::test_support::bring_to(*m_twin, stage);
    // The sample reports the sizes Qt shows, in both.
    if (m_twin->dialog())
        m_twin->dialog()->Text_Cv[0].set_font_size_rule(&kiv::toolkit::qt::shown_points);
    if (const std::string d = first_difference(state_of(m_app.kiv()), state_of(*m_twin));
        !d.empty())
        QFAIL(("the twin differs before the key: " + d).c_str());

    kiv::toolkit::Window* target_window = kiv::test_support::window_of(m_app.kiv(), stage);
    WindowView* target_view =
        target_window ? m_app.program().desktop().view(*target_window) : nullptr;
    QVERIFY(target_view && target_window && target_window->shown());
    QVERIFY(QTest::qWaitForWindowExposed(target_view));
    target_view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(target_view));
    QWidget* w = target_view->native_control(control.toStdString());
    QVERIFY(w);
    // Tab reaches it, or the arrows do (the option buttons of a group).
    QVERIFY2(w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus,
             "not a control the learner can reach with the keyboard");
    w->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), w);

    kiv::toolkit::Control* model = target_window->find(control.toStdString());
    QVERIFY(model);
    const Meaning meaning = kiv::test_support::meaning_of(*model, id);
    const std::string before = state_of(m_app.kiv());
    QTest::keyClick(w, typed.key, typed.modifiers);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY2(!m_ended, "the key ended the program");
    QVERIFY2(m_app.kiv().shown() && !m_app.kiv().closed(), "the key closed the main window");

    // The twin takes the key's meaning; the real models must be the same.
    kiv::toolkit::Window* twin_window = kiv::test_support::window_of(*m_twin, stage);
    QVERIFY(twin_window);
    kiv::toolkit::Control* twin_model = twin_window->find(control.toStdString());
    QVERIFY(twin_model);
    const std::string wrong = kiv::test_support::take_meaning(
        m_app.kiv(), *m_twin, *model, *twin_model, *twin_window, id, meaning, qt_move_rules());
    QVERIFY2(wrong.empty(), wrong.c_str());
    QCOMPARE(twin_ended, false);
    if (const std::string d = first_difference(state_of(m_app.kiv()), state_of(*m_twin));
        !d.empty()) {
        qWarning("%s\nbefore the key:\n%s", d.c_str(), before.c_str());
        QFAIL("the key changed the models otherwise than its meaning");
    }
}

QTEST_MAIN(TestKeySafety)
#include "tst_key_safety.moc"
