// A learner who clicks anything in any order on the real widgets, over random
// contents: list rows, buttons, the picture area, "Color", and in the dialog
// its sliders by key steps, option buttons, size list, "Запис" and "Отказ".
// After every event the main window's lists must still run parallel, every
// widget of every open window must show exactly what its model holds, and the
// main window must show what a plain reckoning of the learner's actions says.
//
// CI runs a bounded number of events; KIV_RANDOM_EVENTS=100000 makes a soak,
// KIV_RANDOM_SEED replays a run.
#include "appearance/cwiat.h"
#include "base/twips.h"
#include "frontends/qt/control_view.h"
#include "frontends/qt/picture_box_view.h"
#include "frontends/qt/qt_conversions.h"
#include "frontends/qt/window_view.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "run/pictures_window.h"
#include "support/handler_spy.h"
#include "support/kiv_fixture.h"
#include "support/learner_reckoning.h"
#include "support/qt_helpers.h"
#include "support/qt_model_mirror.h"
#include "support/qt_program.h"
#include "support/random_content.h"
#include "toolkit/option_button.h"
#include "toolkit/slider.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tk = kiv::toolkit;
using kiv::test_support::click_menu;
using kiv::test_support::click_row;
using kiv::test_support::shown_selection;
using kiv::test_support::window_differs;
using tk::qt::WindowView;

namespace {

using kiv::testing::env_number;
using kiv::testing::LearnerReckoning;
using kiv::testing::Rng;
using kiv::testing::uniform;

kiv::content::TestContent random_content(Rng& rng) {
    // Mostly small enough to be answered and evaluated within one content's
    // events, so that every boundary of the rules comes up.
    return kiv::testing::random_shaped_content(rng, 300);
}

// The program as main() starts it, "Exit" counted instead of ending the
// event loop.
struct Session {
    explicit Session(const kiv::content::TestContent& content) : program(content) {
        kiv.on_end_program = [this] { ++ends; };
    }
    // Views of the open windows: the main window's and its children's.
    [[nodiscard]] std::vector<WindowView*> open_views() const {
        std::vector<WindowView*> views{view};
        for (const tk::Window* child : {static_cast<const tk::Window*>(kiv.dialog()),
                                        static_cast<const tk::Window*>(kiv.pictures_window())})
            if (WindowView* v = child ? program.desktop().view(*child) : nullptr; v && v->model())
                views.push_back(v);
        return views;
    }

    [[nodiscard]] WindowView* view_of(const tk::Window* window) const {
        for (WindowView* v : open_views())
            if (window != nullptr && v->model() == window)
                return v;
        return nullptr;
    }

    kiv::app::Program program;
    kiv::run::Kiv& kiv = program.kiv();
    WindowView* view = &program.main_view();
    int ends = 0;
};

// What the learner has done that the window does not tell by itself.
struct Seen {
    bool evaluated = false;
};

// How far the learner got, so that a run shows it reached every part.
class Reach {
public:
    int evaluations = 0;
    int dialogs = 0;
    int zapis = 0;
    int enlargements = 0;
    int pictures_in_area = 0;
    int lines = 0; // most answer lines at once

    void note(const Session& s, const Seen& before, const Seen& after, const QString& did) {
        evaluations += !before.evaluated && after.evaluated ? 1 : 0;
        zapis += did == QStringLiteral("Запис") ? 1 : 0;
        const auto* pictures = s.kiv.pictures_window();
        const bool shown = pictures != nullptr && pictures->shown();
        enlargements += shown && !m_pictures_shown ? 1 : 0;
        m_pictures_shown = shown;
        pictures_in_area += s.kiv.Grafika[0].picture() ? 1 : 0;
        lines = std::max(lines, s.kiv.Slowo[2].count());
    }

private:
    bool m_pictures_shown = false;
};

QString text_of(const std::string& utf8) {
    return tk::qt::to_qstring(utf8);
}

// Everything the learner could see, against every model; empty if all agree.
QString session_differs(const Session& s, const Seen& seen) {
    const kiv::run::Kiv& kiv = s.kiv;
    if (auto r = kiv::testing::invariants_hold(kiv); !r)
        return QString::fromUtf8(r.message());
    // "Избрах" and "Върни" tell whether the test is still unevaluated.
    if (kiv.Uprawl[0].enabled() == seen.evaluated || kiv.Uprawl[1].enabled() == seen.evaluated)
        return QStringLiteral("Избрах/Върни enabled does not follow the phase");
    if (kiv.Prowerka[1].visible() != seen.evaluated)
        return QStringLiteral("indicator visibility does not follow the phase");
    if (kiv.Cweta[0].count() != 19)
        return QStringLiteral("appearance list has %1 entries").arg(kiv.Cweta[0].count());
    if (s.ends != 0)
        return QStringLiteral("the program was ended");

    // One view for each open window, and no other.
    const std::vector<WindowView*> views = s.open_views();
    std::size_t open = 1;
    for (const tk::Window* child : {static_cast<const tk::Window*>(kiv.dialog()),
                                    static_cast<const tk::Window*>(kiv.pictures_window())}) {
        if (child == nullptr)
            continue;
        ++open;
        if (s.view_of(child) == nullptr)
            return text_of(child->name()) + QStringLiteral(" has no view");
    }
    if (views.size() != open)
        return QStringLiteral("%1 window views for %2 open windows").arg(views.size()).arg(open);
    for (const WindowView* v : views)
        if (QString d = window_differs(*v); !d.isEmpty())
            return d;
    return {};
}

// What the learner sees of the main window's coloured controls, pixel by
// pixel: the face of each coloured button beside its caption, the label's
// background and, once shown, the indicator's. Empty if all show their colour.
QString painted_differs(const Session& s) {
    auto check = [&](const tk::Control& model, QPoint at) -> QString {
        QWidget* w = s.view->native_control(model.name());
        if (!model.background() || w == nullptr || w->isHidden())
            return {};
        const QColor seen = kiv::test_support::pixel(*w, at);
        if (seen != tk::qt::to_qcolor(*model.background()))
            return text_of(model.name()) + QStringLiteral(" painted ") + seen.name() +
                   QStringLiteral(" at %1,%2").arg(at.x()).arg(at.y());
        return {};
    };
    for (const auto& button : s.kiv.Uprawl)
        if (QString d = check(button, {4, tk::twips_to_pixels(button.geometry().height) / 2});
            !d.isEmpty())
            return d;
    if (QString d = check(s.kiv.Ndapis, {2, 2}); !d.isEmpty())
        return d;
    return check(s.kiv.Prowerka[1], {4, 4});
}

template <typename W> W* widget(const WindowView& view, const std::string& name) {
    return qobject_cast<W*>(view.native_control(name));
}

std::string indexed(const char* name, int i) {
    return std::string(name) + "(" + std::to_string(i) + ")";
}

// The row clicked, -1 for none.
int click_some_row(QListWidget& list, Rng& rng) {
    if (list.count() == 0)
        return -1;
    const int row = uniform(rng, 0, list.count() - 1);
    // Now and then a Ctrl+click, which would empty the selection of a Qt list.
    const auto modifiers = uniform(rng, 0, 9) == 0 ? Qt::ControlModifier : Qt::NoModifier;
    click_row(list, row, modifiers);
    return row;
}

void key_on(QWidget& w, Qt::Key key) {
    w.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&w, key);
}

const Qt::Key list_keys[] = {Qt::Key_Down,     Qt::Key_Up,     Qt::Key_Home, Qt::Key_End,
                             Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Space};
const Qt::Key slider_keys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                               Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};

enum class Action {
    ClickLeft,
    ClickRight,
    ClickLine,
    KeyOnList,
    Record,
    Withdraw,
    Evaluate,
    Explain,
    ClickPicture,
    ClosePictures,
    Color,
    SliderKey,
    ClickOption,
    ClickSize,
    Zapis,
    Otkaz,
    CloseDialog,
};

struct Weighted {
    Action action;
    int weight;
};

// Mostly the test itself, so that contents get answered and evaluated; now
// and then the dialog, and while it is open a good share of its controls.
const Weighted main_actions[] = {
    {Action::ClickLeft, 6},     {Action::ClickRight, 6}, {Action::ClickLine, 3},
    {Action::KeyOnList, 2},     {Action::Record, 6},     {Action::Withdraw, 2},
    {Action::Evaluate, 2},      {Action::Explain, 1},    {Action::ClickPicture, 2},
    {Action::ClosePictures, 1}, {Action::Color, 1},
};
const Weighted dialog_actions[] = {
    {Action::SliderKey, 4}, {Action::ClickOption, 2}, {Action::ClickSize, 1},
    {Action::Zapis, 1},     {Action::Otkaz, 1},       {Action::CloseDialog, 1},
};

Action pick_action(Rng& rng, bool dialog_open) {
    std::vector<Weighted> table(std::begin(main_actions), std::end(main_actions));
    if (dialog_open)
        table.insert(table.end(), std::begin(dialog_actions), std::end(dialog_actions));
    int total = 0;
    for (const auto& w : table)
        total += w.weight;
    int at = uniform(rng, 0, total - 1);
    for (const auto& w : table) {
        if (at < w.weight)
            return w.action;
        at -= w.weight;
    }
    return table.back().action;
}

QString press(Session& s, Rng& rng, Seen& seen, LearnerReckoning& reckoning, int button) {
    // "Оцени" evaluates when it can be pressed and there is a line.
    const bool evaluates = button == 2 && s.kiv.Uprawl[2].enabled() && s.kiv.Slowo[2].count() > 0;
    auto* b = widget<QPushButton>(*s.view, indexed("Uprawl", button));
    if (uniform(rng, 0, 4) == 0)
        key_on(*b, Qt::Key_Space);
    else
        QTest::mouseClick(b, Qt::LeftButton);
    reckoning.press(button);
    seen.evaluated = seen.evaluated || evaluates;
    return QStringLiteral("press Uprawl(%1)").arg(button);
}

// One event of the learner, on a real widget, told to the reckoning as well.
// Returns what it did, for the failure message.
QString act(Session& s, Rng& rng, Seen& seen, LearnerReckoning& reckoning) {
    WindowView& main = *s.view;
    WindowView* dialog = s.view_of(s.kiv.dialog());
    const Action action = pick_action(rng, dialog != nullptr);
    switch (action) {
    case Action::ClickLeft:
    case Action::ClickRight:
    case Action::ClickLine: {
        const int side = action == Action::ClickLeft ? 0 : (action == Action::ClickRight ? 1 : 2);
        // A Ctrl+click on the chosen row chooses nothing new, as a plain one.
        if (const int row = click_some_row(*widget<QListWidget>(main, indexed("Slowo", side)), rng);
            row >= 0)
            reckoning.select(side, row);
        return QStringLiteral("click in Slowo(%1)").arg(side);
    }
    case Action::KeyOnList: {
        const int side = uniform(rng, 0, 2);
        const Qt::Key key = list_keys[uniform(rng, 0, 6)];
        auto* list = widget<QListWidget>(main, indexed("Slowo", side));
        key_on(*list, key);
        // Where a key lands depends on the list's paging; the learner sees the
        // row it chose.
        if (const int row = shown_selection(*list); row >= 0)
            reckoning.select(side, row);
        return QStringLiteral("key %1 on Slowo(%2)").arg(int(key)).arg(side);
    }
    case Action::Record:
        return press(s, rng, seen, reckoning, 0);
    case Action::Withdraw:
        return press(s, rng, seen, reckoning, 1);
    case Action::Evaluate:
        return press(s, rng, seen, reckoning, 2);
    case Action::Explain:
        return press(s, rng, seen, reckoning, 3);
    case Action::ClickPicture:
        QTest::mouseClick(widget<QWidget>(main, "Grafika(0)"), Qt::LeftButton);
        reckoning.click_picture();
        return QStringLiteral("click the picture area");
    case Action::ClosePictures:
        if (WindowView* pictures = s.view_of(s.kiv.pictures_window());
            pictures != nullptr && pictures->isVisible()) {
            pictures->close();
            reckoning.close_pictures();
            return QStringLiteral("close box of the pictures window");
        }
        return QStringLiteral("nothing");
    case Action::Color:
        click_menu(main, "Cwqt");
        return QStringLiteral("Color");
    case Action::SliderKey: {
        const int slider = uniform(rng, 0, 2);
        const Qt::Key key = slider_keys[uniform(rng, 0, 7)];
        key_on(*widget<QSlider>(*dialog, indexed("Slider1", slider)), key);
        return QStringLiteral("key %1 on Slider1(%2)").arg(int(key)).arg(slider);
    }
    case Action::ClickOption: {
        const int option = uniform(rng, 0, 2);
        QTest::mouseClick(widget<QRadioButton>(*dialog, indexed("Option1", option)),
                          Qt::LeftButton);
        return QStringLiteral("click Option1(%1)").arg(option);
    }
    case Action::ClickSize:
        click_some_row(*widget<QListWidget>(*dialog, "List_font(1)"), rng);
        return QStringLiteral("click a size");
    case Action::Zapis:
        click_menu(*dialog, "mnu_zapis");
        return QStringLiteral("Запис");
    case Action::Otkaz:
        click_menu(*dialog, "mnu_Otkaz");
        return QStringLiteral("Отказ");
    case Action::CloseDialog:
        dialog->close();
        return QStringLiteral("close box of the dialog");
    }
    return {};
}

} // namespace

class TestRandomLearner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void any_clicks_keep_every_widget_showing_its_model();
};

namespace {

QtMessageHandler g_test_handler = nullptr;

// The offscreen platform says at every window shown that it cannot raise it
// or pass on size hints; a soak would drown in that.
void quiet_platform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    g_test_handler(type, context, message);
}

} // namespace

void TestRandomLearner::initTestCase() {
    g_test_handler = qInstallMessageHandler(quiet_platform);
    kiv::test_support::QtProgram::prepare_application();
}

void TestRandomLearner::cleanupTestCase() {
    kiv::platform::set_collation_locale("");
    qInstallMessageHandler(g_test_handler);
}

void TestRandomLearner::any_clicks_keep_every_widget_showing_its_model() {
    const long total = env_number("KIV_RANDOM_EVENTS", 6000);
    const auto seed = static_cast<unsigned>(env_number("KIV_RANDOM_SEED", 20261212));
    Rng rng(seed);
    long events = 0;
    int contents = 0;
    Reach reach;
    kiv::testing::RuleReach rule_reach;
    // An echo without end stops the run with the content and the actions that
    // led to it; an exception could not pass through Qt's event delivery.
    const LearnerReckoning* current = nullptr;
    kiv::testing::HandlerSpy spy([&](const std::string& message) {
        qFatal("%s, content %d, seed %u\nlast actions:\n%s", message.c_str(), contents, seed,
               current != nullptr ? current->log().c_str() : "");
    });
    while (events < total) {
        const auto content = std::make_unique<kiv::content::TestContent>(random_content(rng));
        ++contents;
        {
            Session s(*content);
            s.kiv.window_created.connect([&reach](tk::Window& window) {
                reach.dialogs += window.name() == "Cwiat" ? 1 : 0;
            });
            QVERIFY(QTest::qWaitForWindowExposed(s.view));
            Seen seen;
            LearnerReckoning reckoning(*content);
            current = &reckoning;
            spy.watch(s.kiv);
            QString wrong = session_differs(s, seen);
            if (wrong.isEmpty())
                wrong = text_of(reckoning.differs(s.kiv));
            QVERIFY2(
                wrong.isEmpty(),
                qPrintable(
                    QStringLiteral("after start-up of content %1: %2").arg(contents).arg(wrong)));
            const int length = uniform(rng, 1, 300);
            // Once evaluated, a few looks at the review and on to the next test.
            int review = uniform(rng, 0, 30);
            for (int i = 0; i < length && events < total && (!seen.evaluated || review-- > 0);
                 ++i, ++events) {
                const Seen before = seen;
                for (tk::Window* window : {static_cast<tk::Window*>(s.kiv.dialog()),
                                           static_cast<tk::Window*>(s.kiv.pictures_window())})
                    if (window != nullptr)
                        spy.watch(*window);
                spy.start_event("event " + std::to_string(events));
                const QString did = act(s, rng, seen, reckoning);
                reckoning.note("(" + did.toStdString() + ")");
                if (QTest::currentTestFailed())
                    return;
                // Paint what changed, and let closed windows' views go.
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                wrong = session_differs(s, seen);
                QVERIFY2(wrong.isEmpty(),
                         qPrintable(QStringLiteral("event %1 (%2) of content %3, seed %4: %5")
                                        .arg(events)
                                        .arg(did)
                                        .arg(contents)
                                        .arg(seed)
                                        .arg(wrong)));
                wrong = text_of(reckoning.differs(s.kiv));
                QVERIFY2(wrong.isEmpty(),
                         qPrintable(QStringLiteral("event %1 of content %2, seed %3: %4\nlast "
                                                   "actions:\n%5")
                                        .arg(events)
                                        .arg(contents)
                                        .arg(seed)
                                        .arg(wrong)
                                        .arg(text_of(reckoning.log()))));
                reach.note(s, before, seen, did);
            }
            rule_reach += reckoning.reach();
            current = nullptr;
            wrong = painted_differs(s);
            QVERIFY2(
                wrong.isEmpty(),
                qPrintable(
                    QStringLiteral("content %1, seed %2: %3").arg(contents).arg(seed).arg(wrong)));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Every view went with its window.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(dynamic_cast<WindowView*>(w) == nullptr, "a window view outlived its window");
    }
    qInfo("random learner on the real widgets: %ld events over %d contents, seed %u; "
          "%d evaluations, up to %d answer lines, %d dialogs opened, %d Запис, %d enlarged "
          "pictures, %d events with a picture in the area",
          events, contents, seed, reach.evaluations, reach.lines, reach.dialogs, reach.zapis,
          reach.enlargements, reach.pictures_in_area);
    qInfo("boundaries reached: %s", rule_reach.summary().c_str());
}

QTEST_MAIN(TestRandomLearner)
#include "tst_random_learner.moc"
