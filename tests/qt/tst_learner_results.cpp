// A learner's attempt kept on the real Qt windows: the name window typed
// into, the pairs and "Оцени" by mouse, the record read back and graded
// again; an unfinished attempt on "Exit" and on the close box; a folder that
// is not there sends the record to the outbox and the next start moves it.
#include "app/common/learner_results.h"
#include "app/common/start_plan.h"
#include "app/qt/program.h"
#include "results/interaction.h"
#include "results/record_reader.h"
#include "support/qt_helpers.h"
#include "support/qt_program.h"
#include "toolkit/qt/desktop.h"
#include "toolkit/qt/qt_picture_decoder.h"
#include "toolkit/qt/window_view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

using kiv::test_support::click_row;
using kiv::test_support::control_widget;
using kiv::toolkit::qt::WindowView;
using Results = kiv::app::LearnerResults<kiv::toolkit::qt::Desktop>;

namespace {

// Three pairs; the folder of the records is named beside the test.
const char* const test_text = "title = \"Столици\"\n"
                              "[[pair]]\nleft = \"България\"\nright = \"София\"\n"
                              "[[pair]]\nleft = \"Гърция\"\nright = \"Атина\"\n"
                              "[[pair]]\nleft = \"Сърбия\"\nright = \"Белград\"\n"
                              "[results]\nfolder = \"out\"\nask = [\"name\", \"class\"]\n";

WindowView* open_view(const char* window_name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* view = dynamic_cast<WindowView*>(w);
            view && view->model() && view->isVisible() &&
            view->objectName() == QLatin1String(window_name))
            return view;
    return nullptr;
}

// Typing as a Bulgarian keyboard layout does: each key press carries its
// letter (QTest::keyClicks knows Latin-1 letters only).
void type_text(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

QStringList records_in(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files);
}

kiv::results::Record read_back(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    kiv::results::RecordRead read = kiv::results::read_record(bytes.toStdString());
    return read.record.value_or(kiv::results::Record{});
}

} // namespace

class TestLearnerResults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void graded_attempt_is_recorded_and_grades_again_alike();
    void unfinished_attempt_is_recorded_on_exit_and_on_the_close_box();
    void missing_folder_sends_the_record_to_the_outbox_until_the_next_start();
    void esc_in_the_name_window_ends_with_nothing_written();
    void bad_name_is_said_in_the_window();

private:
    // The name window of this start typed into by keys, as a learner does,
    // once its event loop runs.
    void type_name_when_shown(const QString& name, const QString& group, bool enter);
    kiv::app::StartPlan start_plan(const QString& folder_in_file);
    QString out() const { return m_dir->filePath(QStringLiteral("stolitsi-results")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    kiv::toolkit::qt::QtPictureDecoder m_decoder;
};

void TestLearnerResults::init() {
    kiv::test_support::QtProgram::prepare_application();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("stolitsi-results")));
    // The outbox lies in this test's own folder.
    qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
}

void TestLearnerResults::cleanup() {
    m_dir.reset();
}

kiv::app::StartPlan TestLearnerResults::start_plan(const QString& folder_in_file) {
    QString text = QString::fromUtf8(test_text);
    text.replace(QStringLiteral("\"out\""),
                 QStringLiteral("\"") + folder_in_file + QStringLiteral("\""));
    const QString path = m_dir->filePath(QStringLiteral("stolitsi.toml"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
    file.close();
    return kiv::app::plan_start({path.toStdString()}, m_decoder);
}

void TestLearnerResults::type_name_when_shown(const QString& name, const QString& group,
                                              bool enter) {
    QTimer::singleShot(0, [name, group, enter] {
        // A failed check returns early; the window must not stay and hold
        // the test up.
        const auto type = [&] {
            WindowView* view = open_view("Kiv_Uchenik");
            QVERIFY(view);
            auto* name_box = control_widget<QLineEdit>(*view, "Ime");
            auto* group_box = control_widget<QLineEdit>(*view, "Klas");
            QVERIFY(name_box && group_box);
            QVERIFY(!name_box->isReadOnly());
            QCOMPARE(name_box->accessibleName(), QStringLiteral("Име и фамилия"));
            auto* where = control_widget<QLabel>(*view, "Kade");
            QVERIFY(where && where->text().contains(QStringLiteral("stolitsi-results")));
            // The name box has the focus when the window shows.
            QTRY_COMPARE(QApplication::focusWidget(), name_box);
            type_text(name_box, name);
            QTest::keyClick(name_box, Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), group_box);
            type_text(group_box, group);
            if (enter)
                QTest::keyClick(group_box, Qt::Key_Return);
            else
                QTest::keyClick(group_box, Qt::Key_Escape);
        };
        type();
        if (WindowView* left_open = open_view("Kiv_Uchenik"))
            left_open->close();
    });
}

void TestLearnerResults::graded_attempt_is_recorded_and_grades_again_alike() {
    const kiv::app::StartPlan plan = start_plan(QStringLiteral("stolitsi-results"));
    QVERIFY2(plan.run && plan.results, plan.err.c_str());
    Results results(plan);
    type_name_when_shown(QStringLiteral("  Мария Петрова "), QStringLiteral("7а"), true);
    QVERIFY(results.ask_learner());

    kiv::app::Program program(*plan.content);
    std::string told;
    results.keep(program.kiv(), *plan.content, [&told](const std::string& s) { told = s; });
    QWidget& view = program.main_view();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* left = control_widget<QListWidget>(view, "Slowo(0)");
    auto* right = control_widget<QListWidget>(view, "Slowo(1)");
    auto* chosen = control_widget<QPushButton>(view, "Uprawl(0)");
    auto* grade = control_widget<QPushButton>(view, "Uprawl(2)");
    auto* caption = control_widget<QLabel>(view, "Ndapis");
    QVERIFY(left && right && chosen && grade && caption);
    // Two right lines and one wrong: the first left phrase with its partner
    // each time the lists allow, then the rest.
    const std::vector<std::pair<QString, QString>> lines = {
        {QStringLiteral("България"), QStringLiteral("София")},
        {QStringLiteral("Гърция"), QStringLiteral("Белград")},
        {QStringLiteral("Сърбия"), QStringLiteral("Атина")},
    };
    for (const auto& [l, r] : lines) {
        click_row(*left, left->row(left->findItems(l, Qt::MatchExactly).value(0)));
        click_row(*right, right->row(right->findItems(r, Qt::MatchExactly).value(0)));
        QTest::mouseClick(chosen, Qt::LeftButton);
    }
    // "Избрах" with nothing left to choose re-reads the counts for "Оцени".
    QTest::mouseClick(chosen, Qt::LeftButton);
    QTRY_VERIFY(grade->isEnabled());
    QTest::mouseClick(grade, Qt::LeftButton);
    QTRY_VERIFY2(caption->text().startsWith(QStringLiteral("Верни:")), qPrintable(caption->text()));
    QCOMPARE(caption->text(), QStringLiteral("Верни: 33%"));

    const QStringList files = records_in(out());
    QCOMPARE(files.size(), 1);
    QVERIFY(told.empty());
    const kiv::results::Record record = read_back(QDir(out()).filePath(files.front()));
    QCOMPARE(QString::fromStdString(record.learner), QStringLiteral("Мария Петрова"));
    QCOMPARE(QString::fromStdString(record.group), QStringLiteral("7а"));
    QVERIFY(record.completion);
    QCOMPARE(record.response.size(), std::size_t{3});
    QCOMPARE(record.test_sha256, plan.identity.sha256);
    const kiv::results::Interaction interaction = kiv::results::interaction_of(*plan.content);
    const kiv::content::Grade again =
        kiv::results::grade_response(*plan.content, interaction, record.response);
    QCOMPARE(caption->text(), QStringLiteral("Верни: %1%").arg(again.percent));
    QCOMPARE(again.right_lines, 1);

    // Leaving after the grade writes nothing more.
    static_cast<QMainWindow&>(view).menuBar()->actions().at(0)->trigger();
    QTest::qWait(50);
    QCOMPARE(records_in(out()).size(), 1);
}

void TestLearnerResults::unfinished_attempt_is_recorded_on_exit_and_on_the_close_box() {
    const kiv::app::StartPlan plan = start_plan(QStringLiteral("stolitsi-results"));
    QVERIFY2(plan.results, plan.err.c_str());
    const std::function<void(QWidget&)> ways[] = {
        [](QWidget& view) {
            static_cast<QMainWindow&>(view).menuBar()->actions().at(0)->trigger();
        },
        [](QWidget& view) { view.close(); },
    };
    int expected = 0;
    for (const auto& leave : ways) {
        Results results(plan);
        type_name_when_shown(QStringLiteral("Иван"), QStringLiteral("7б"), true);
        QVERIFY(results.ask_learner());
        kiv::app::Program program(*plan.content);
        results.keep(program.kiv(), *plan.content, [](const std::string&) {});
        QWidget& view = program.main_view();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* left = control_widget<QListWidget>(view, "Slowo(0)");
        auto* right = control_widget<QListWidget>(view, "Slowo(1)");
        auto* chosen = control_widget<QPushButton>(view, "Uprawl(0)");
        click_row(*left, 0);
        click_row(*right, 0);
        QTest::mouseClick(chosen, Qt::LeftButton);
        leave(view);
        ++expected;
        QTRY_COMPARE(records_in(out()).size(), expected);
    }
    for (const QString& name : records_in(out())) {
        const kiv::results::Record record = read_back(QDir(out()).filePath(name));
        QCOMPARE(QString::fromStdString(record.learner), QStringLiteral("Иван"));
        QVERIFY(!record.completion);
        QCOMPARE(record.response.size(), std::size_t{1});
    }
}

void TestLearnerResults::missing_folder_sends_the_record_to_the_outbox_until_the_next_start() {
    // A folder named in the file that is not there: the share may be down.
    const kiv::app::StartPlan plan = start_plan(QStringLiteral("stolitsi-results-later"));
    QVERIFY2(plan.results, plan.err.c_str());
    const QString later = m_dir->filePath(QStringLiteral("stolitsi-results-later"));
    const QString outbox = m_dir->filePath(QStringLiteral("data/kiv/outbox"));
    {
        Results results(plan);
        type_name_when_shown(QStringLiteral("Петя"), QStringLiteral("7в"), true);
        QVERIFY(results.ask_learner());
        kiv::app::Program program(*plan.content);
        std::string told;
        results.keep(program.kiv(), *plan.content, [&told](const std::string& s) { told = s; });
        QWidget& view = program.main_view();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        static_cast<QMainWindow&>(view).menuBar()->actions().at(0)->trigger();
        QTRY_VERIFY(!told.empty());
        QVERIFY2(QString::fromStdString(told).contains(QStringLiteral("outbox")) ||
                     QString::fromStdString(told).contains(outbox),
                 told.c_str());
    }
    QCOMPARE(QDir(outbox).entryList(QDir::Files).size(), 1);
    QVERIFY(!QDir(later).exists());

    // The folder is back: the next start moves the record before anything else.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("stolitsi-results-later")));
    { Results results(plan); }
    QCOMPARE(records_in(later).size(), 1);
    QCOMPARE(QDir(outbox).entryList(QDir::Files).size(), 0);
}

void TestLearnerResults::esc_in_the_name_window_ends_with_nothing_written() {
    const kiv::app::StartPlan plan = start_plan(QStringLiteral("stolitsi-results"));
    Results results(plan);
    type_name_when_shown(QStringLiteral("Мария"), QStringLiteral("7а"), false);
    QVERIFY(!results.ask_learner());
    QVERIFY(!open_view("Kiv_Uchenik"));
    QCOMPARE(records_in(out()).size(), 0);
}

void TestLearnerResults::bad_name_is_said_in_the_window() {
    const kiv::app::StartPlan plan = start_plan(QStringLiteral("stolitsi-results"));
    Results results(plan);
    QTimer::singleShot(0, [] {
        WindowView* view = open_view("Kiv_Uchenik");
        QVERIFY(view);
        auto* name_box = control_widget<QLineEdit>(*view, "Ime");
        auto* note = control_widget<QLabel>(*view, "Zabelezka");
        QVERIFY(name_box && note);
        type_text(name_box, QStringLiteral("   "));
        QTest::keyClick(name_box, Qt::Key_Return);
        QTRY_VERIFY(note->text().contains(QStringLiteral("„Име“ е празно")));
        QVERIFY(view->isVisible());
        // Still open: the learner ends it with the close box.
        view->close();
    });
    QVERIFY(!results.ask_learner());
}

QTEST_MAIN(TestLearnerResults)
#include "tst_learner_results.moc"
