// Every key a learner may press, in every control that can take the focus in
// the main window, the colour dialog and the pictures window: the program
// keeps running, no window closes, and the models change only as that key
// means in that control. A twin of the models, without any view, is driven
// to the same state and given the key's meaning through the learner's entry
// points; after the key both must hold exactly the same.
#include "app/program.h"
#include "appearance/cwiat.h"
#include "content/pictures_window.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"
#include "support/picture_content.h"
#include "toolkit/collation.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/screen_fonts.h"
#include "toolkit/qt/window_view.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

using kiv::toolkit::qt::WindowView;

namespace {

enum class Stage { Answering, Review, Dialog, Pictures };

// What a key means in a control.
enum class Meaning {
    Nothing, // no model changes
    Press,   // the control is clicked
    Move,    // the selection or value moves as the key says
};

struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const Key keys[] = {
    {"Esc", Qt::Key_Escape, Qt::NoModifier},
    {"Enter", Qt::Key_Return, Qt::NoModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
    {"Tab", Qt::Key_Tab, Qt::NoModifier},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Right", Qt::Key_Right, Qt::NoModifier},
    {"Up", Qt::Key_Up, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"Home", Qt::Key_Home, Qt::NoModifier},
    {"End", Qt::Key_End, Qt::NoModifier},
    {"PgUp", Qt::Key_PageUp, Qt::NoModifier},
    {"PgDn", Qt::Key_PageDown, Qt::NoModifier},
    {"Delete", Qt::Key_Delete, Qt::NoModifier},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
    {"F1", Qt::Key_F1, Qt::NoModifier},
    {"F2", Qt::Key_F2, Qt::NoModifier},
    {"F3", Qt::Key_F3, Qt::NoModifier},
    {"F4", Qt::Key_F4, Qt::NoModifier},
    {"F5", Qt::Key_F5, Qt::NoModifier},
    {"F6", Qt::Key_F6, Qt::NoModifier},
    {"F7", Qt::Key_F7, Qt::NoModifier},
    {"F8", Qt::Key_F8, Qt::NoModifier},
    {"F9", Qt::Key_F9, Qt::NoModifier},
    {"F10", Qt::Key_F10, Qt::NoModifier},
    {"F11", Qt::Key_F11, Qt::NoModifier},
    {"F12", Qt::Key_F12, Qt::NoModifier},
};

bool is_move_key(Qt::Key k) {
    switch (k) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool is_press_key(Qt::Key k, Qt::KeyboardModifiers m) {
    return m == Qt::NoModifier && (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter);
}

// Whether the control does something when clicked (buttons, the picture
// area; not the dialog's swatch nor the enlarged view).
bool pressable(const kiv::toolkit::Control& c) {
    using kiv::toolkit::ControlKind;
    if (c.kind() == ControlKind::Button)
        return true;
    if (c.kind() == ControlKind::PictureBox)
        return static_cast<bool>(static_cast<const kiv::toolkit::PictureBox&>(c).on_click);
    return false;
}

Meaning meaning_of(const kiv::toolkit::Control& c, const Key& key) {
    using kiv::toolkit::ControlKind;
    switch (c.kind()) {
    case ControlKind::Button:
    case ControlKind::PictureBox:
        return pressable(c) && is_press_key(key.key, key.modifiers) ? Meaning::Press
                                                                    : Meaning::Nothing;
    case ControlKind::OptionButton:
        // Space chooses it; the arrows choose a neighbour of the group.
        if (key.key == Qt::Key_Space && key.modifiers == Qt::NoModifier)
            return Meaning::Press;
        return is_move_key(key.key) ? Meaning::Move : Meaning::Nothing;
    case ControlKind::ListBox:
        // Space selects the row the caret is on, which is the selected one.
        return is_move_key(key.key) || (key.key == Qt::Key_Space && !key.modifiers)
                   ? Meaning::Move
                   : Meaning::Nothing;
    case ControlKind::Slider:
        return is_move_key(key.key) ? Meaning::Move : Meaning::Nothing;
    case ControlKind::TextBox:
    case ControlKind::Label:
        return Meaning::Nothing;
    }
    return Meaning::Nothing;
}

// Everything a window's models hold that a key could change.
std::string state_of(const kiv::toolkit::Window& w) {
    using kiv::toolkit::ControlKind;
    std::ostringstream out;
    out << w.name() << " shown=" << w.shown() << " closed=" << w.closed() << " title=" << w.title()
        << " bg=" << w.background().value_or(0xFFFFFFFF) << '\n';
    for (const kiv::toolkit::Control* c : w.controls()) {
        out << c->name() << " visible=" << c->visible() << " enabled=" << c->enabled()
            << " bg=" << c->background().value_or(0xFFFFFFFF)
            << " fg=" << c->foreground().value_or(0xFFFFFFFF) << " font=" << c->font().name << '/'
            << c->font().size_points;
        switch (c->kind()) {
        case ControlKind::ListBox: {
            const auto& l = static_cast<const kiv::toolkit::ListBox&>(*c);
            out << " selected=" << l.selected() << " entries=";
            for (const auto& e : l.entries())
                out << e << '|';
            break;
        }
        case ControlKind::Button:
            out << " caption=" << static_cast<const kiv::toolkit::Button&>(*c).caption();
            break;
        case ControlKind::TextBox:
            out << " text=" << static_cast<const kiv::toolkit::TextBox&>(*c).text();
            break;
        case ControlKind::Label:
            out << " caption=" << static_cast<const kiv::toolkit::Label&>(*c).caption();
            break;
        case ControlKind::PictureBox:
            out << " picture="
                << static_cast<const void*>(
                       static_cast<const kiv::toolkit::PictureBox&>(*c).picture().get())
                << " at=" << c->geometry().width << 'x' << c->geometry().height;
            break;
        case ControlKind::OptionButton:
            out << " checked=" << static_cast<const kiv::toolkit::OptionButton&>(*c).checked();
            break;
        case ControlKind::Slider:
            out << " value=" << static_cast<const kiv::toolkit::Slider&>(*c).value();
            break;
        }
        out << '\n';
    }
    return out.str();
}

std::string state_of(const kiv::run::Kiv& kiv) {
    std::string s = state_of(static_cast<const kiv::toolkit::Window&>(kiv));
    s += "Correct_Count=" + std::to_string(kiv.Correct_Count) +
         " Current_Item=" + std::to_string(kiv.Current_Item) + '\n';
    if (const auto* dialog = kiv.dialog())
        s += state_of(*dialog) + "Current_Target=" + std::to_string(dialog->Current_Target) +
             " Current_Colour=" + std::to_string(dialog->Current_Colour) + '\n';
    else
        s += "no dialog\n";
    if (const auto* pictures = kiv.pictures_window())
        s += state_of(*pictures);
    else
        s += "no pictures window\n";
    return s;
}

// Equal states; otherwise the first line that differs is printed.
bool same_state(const std::string& real, const std::string& expected) {
    if (real == expected)
        return true;
    std::istringstream a(real);
    std::istringstream b(expected);
    std::string line_a;
    std::string line_b;
    for (;;) {
        line_a.clear();
        line_b.clear();
        const bool more_a = static_cast<bool>(std::getline(a, line_a));
        const bool more_b = static_cast<bool>(std::getline(b, line_b));
        if (!more_a && !more_b)
            break;
        if (line_a != line_b) {
            qWarning("program: %s\nmeaning: %s", line_a.c_str(), line_b.c_str());
            break;
        }
    }
    return false;
}

// The learner's steps that bring a main window to a stage, through the
// entry points the views call.
void pick(kiv::run::Kiv& kiv, int side, int item) {
    kiv.Slowo[static_cast<std::size_t>(side)].select_by_user(kiv::testing::row_of(kiv, side, item));
}

void record(kiv::run::Kiv& kiv, int left, int right) {
    pick(kiv, 0, left);
    pick(kiv, 1, right);
    kiv.Uprawl[0].click_by_user();
}

void bring_to(kiv::run::Kiv& kiv, Stage stage) {
    record(kiv, 1, 1);
    record(kiv, 2, 4);
    if (stage == Stage::Review) {
        for (int item = 5; item <= 21; ++item)
            record(kiv, item, item);
        kiv.Uprawl[1].click_by_user(); // no line selected: only "Оцени" follows the counts
        kiv.Uprawl[2].click_by_user();
        kiv.Slowo[2].select_by_user(1);
        return;
    }
    // The item with a picture, and a right phrase, are selected.
    pick(kiv, 0, kiv::test_support::picture_item);
    pick(kiv, 1, 6);
    if (stage == Stage::Dialog)
        kiv.Cwqt.click_by_user();
    if (stage == Stage::Pictures)
        kiv.Grafika[0].click_by_user();
}

const char* stage_name(Stage s) {
    switch (s) {
    case Stage::Answering:
        return "answering";
    case Stage::Review:
        return "review";
    case Stage::Dialog:
        return "dialog";
    case Stage::Pictures:
        return "pictures";
    }
    return "?";
}

} // namespace

Q_DECLARE_METATYPE(Stage)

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
    std::unique_ptr<kiv::content::TestContent> m_content;
    std::unique_ptr<kiv::app::Program> m_program;
    kiv::run::Kiv* m_kiv = nullptr;
    std::unique_ptr<kiv::run::Kiv> m_twin;
    std::shared_ptr<const kiv::toolkit::ScreenFonts> m_fonts;
    bool m_ended = false;
};

void TestKeySafety::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    kiv::toolkit::set_collation_locale("bg");
    m_fonts = kiv::toolkit::qt::system_screen_fonts();
}

void TestKeySafety::cleanup() {
    m_kiv = nullptr;
    m_program.reset();
    m_twin.reset();
    m_content.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestKeySafety::key_in_control_data() {
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");

    const struct {
        Stage stage;
        const char* window;
        std::vector<const char*> controls;
    } places[] = {
        {Stage::Answering,
         "Kiv",
         {"Slowo(0)", "Slowo(1)", "Slowo(2)", "Uprawl(0)", "Uprawl(1)", "Prowerka(0)", "Uprawl(3)",
          "Grafika(0)"}},
        {Stage::Review, "Kiv", {"Slowo(2)", "Prowerka(1)", "Prowerka(0)", "Uprawl(3)"}},
        {Stage::Dialog,
         "Cwiat",
         {"picColor", "Slider1(0)", "Slider1(1)", "Slider1(2)", "List_font(1)", "Text_Cv(0)",
          "Option1(0)", "Option1(1)", "Option1(2)"}},
        {Stage::Pictures, "Kiv_Graphika", {"Graphika(0)"}},
    };
    for (const auto& place : places)
        for (const char* control : place.controls)
            for (std::size_t k = 0; k < std::size(keys); ++k)
                QTest::addRow("%s %s %s", stage_name(place.stage), control, keys[k].name)
                    << place.stage << QString::fromLatin1(place.window)
                    << QString::fromLatin1(control) << static_cast<int>(k);
}

void TestKeySafety::key_in_control() {
    QFETCH(Stage, stage);
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, key);
    const Key& k = keys[key];

    m_content = std::make_unique<kiv::content::TestContent>(kiv::test_support::picture_content());
    m_program = std::make_unique<kiv::app::Program>(*m_content);
    m_kiv = &m_program->kiv();
    m_kiv->on_end_program = [this] { m_ended = true; };
    m_ended = false;
    m_twin = std::make_unique<kiv::run::Kiv>(*m_content);
    m_twin->set_screen_fonts(m_fonts);
    m_twin->show();
    bool twin_ended = false;
    m_twin->on_end_program = [&twin_ended] { twin_ended = true; };

    bring_to(*m_kiv, stage);
    bring_to(*m_twin, stage);
    // The sample reports the sizes Qt shows, in both.
    if (m_twin->dialog())
        m_twin->dialog()->Text_Cv[0].set_font_size_rule(&kiv::toolkit::qt::shown_points);
    QVERIFY2(same_state(state_of(*m_kiv), state_of(*m_twin)), "the twin differs before the key");

    kiv::toolkit::Window* target_window = m_kiv;
    if (window == QLatin1String("Cwiat"))
        target_window = m_kiv->dialog();
    else if (window == QLatin1String("Kiv_Graphika"))
        target_window = m_kiv->pictures_window();
    WindowView* target_view = target_window ? m_program->desktop().view(*target_window) : nullptr;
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
    const Meaning meaning = meaning_of(*model, k);
    const std::string before = state_of(*m_kiv);
    QTest::keyClick(w, k.key, k.modifiers);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY2(!m_ended, "the key ended the program");
    QVERIFY2(m_kiv->shown() && !m_kiv->closed(), "the key closed the main window");

    // The twin takes the key's meaning; the real models must be the same.
    kiv::toolkit::Window* twin_window = m_twin.get();
    if (window == QLatin1String("Cwiat"))
        twin_window = m_twin->dialog();
    else if (window == QLatin1String("Kiv_Graphika"))
        twin_window = m_twin->pictures_window();
    QVERIFY(twin_window);
    kiv::toolkit::Control* twin_model = twin_window->find(control.toStdString());
    QVERIFY(twin_model);
    using kiv::toolkit::ControlKind;
    if (meaning == Meaning::Press) {
        if (twin_model->kind() == ControlKind::Button)
            static_cast<kiv::toolkit::Button*>(twin_model)->click_by_user();
        else if (twin_model->kind() == ControlKind::PictureBox)
            static_cast<kiv::toolkit::PictureBox*>(twin_model)->click_by_user();
        else if (twin_model->kind() == ControlKind::OptionButton)
            static_cast<kiv::toolkit::OptionButton*>(twin_model)->click_by_user();
    } else if (meaning == Meaning::Move) {
        switch (model->kind()) {
        case ControlKind::ListBox: {
            const auto& real = static_cast<const kiv::toolkit::ListBox&>(*model);
            auto& twin = static_cast<kiv::toolkit::ListBox&>(*twin_model);
            const int from = twin.selected();
            const int to = real.selected();
            QVERIFY(to >= -1 && to < real.count());
            // The direction the key means from a selected row; the list ends
            // stop it. With none selected the caret's row counts.
            if (from < 0) {
                if (to >= 0)
                    twin.select_by_user(to);
                break;
            }
            if (k.key == Qt::Key_Down)
                QCOMPARE(to, std::min(from + 1, real.count() - 1));
            if (k.key == Qt::Key_Up)
                QCOMPARE(to, std::max(from - 1, 0));
            if (k.key == Qt::Key_Home)
                QCOMPARE(to, 0);
            if (k.key == Qt::Key_End)
                QCOMPARE(to, real.count() - 1);
            if (k.key == Qt::Key_PageDown)
                QVERIFY(to >= from);
            if (k.key == Qt::Key_PageUp)
                QVERIFY(to <= from);
            if (to != from)
                twin.select_by_user(to);
            break;
        }
        case ControlKind::Slider: {
            const auto& real = static_cast<const kiv::toolkit::Slider&>(*model);
            auto& twin = static_cast<kiv::toolkit::Slider&>(*twin_model);
            const int from = twin.value();
            if (k.key == Qt::Key_Right)
                QCOMPARE(real.value(), std::min(from + 1, real.maximum()));
            if (k.key == Qt::Key_Left)
                QCOMPARE(real.value(), std::max(from - 1, real.minimum()));
            if (k.key == Qt::Key_Home)
                QCOMPARE(real.value(), real.minimum());
            if (k.key == Qt::Key_End)
                QCOMPARE(real.value(), real.maximum());
            QVERIFY(std::abs(real.value() - from) <= 255);
            if (real.value() != from)
                twin.move_by_user(real.value());
            break;
        }
        case ControlKind::OptionButton:
            // The arrows choose the neighbour they land on, as a click would.
            for (std::size_t i = 0; i < 3; ++i)
                if (m_kiv->dialog()->Option1[i].checked() &&
                    !m_twin->dialog()->Option1[i].checked())
                    m_twin->dialog()->Option1[i].click_by_user();
            break;
        default:
            break;
        }
    }
    QCOMPARE(twin_ended, false);
    if (!same_state(state_of(*m_kiv), state_of(*m_twin))) {
        qWarning("before the key:\n%s", before.c_str());
        QFAIL("the key changed the models otherwise than its meaning");
    }
}

QTEST_MAIN(TestKeySafety)
#include "tst_key_safety.moc"
