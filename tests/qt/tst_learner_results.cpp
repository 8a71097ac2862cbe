// A learner's attempts kept on the real Qt windows: the results story
// (tests/story/results_story.h), each start made as main() makes it, the
// name window driven in its own event loop.
#include "app/common/learner_results.h"
#include "app/common/start_plan.h"
#include "app/qt/program.h"
#include "frontends/qt/desktop.h"
#include "frontends/qt/qt_picture_decoder.h"
#include "frontends/qt/window_view.h"
#include "qt/qt_learner_driver.h"
#include "story/results_story.h"
#include "support/qt_program.h"
#include "support/read_only_folder.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Results = kiv::app::LearnerResults<kiv::app::QtFrontEnd>;

// Runs the results story on the real Qt program: each start plans from the test file as main()
// does, asks for the learner's name in its own window, then opens the program with results kept;
// messages reported by the results keeper are gathered for told().
class QtResultsFrontEnd : public kiv::story::ResultsFrontEnd {
public:
    QtResultsFrontEnd() = default;
    // Tearing down through finish() ends the program and results before the driver and decoder
    // members go.
    ~QtResultsFrontEnd() override { finish(); }
    QtResultsFrontEnd(const QtResultsFrontEnd&) = delete;
    QtResultsFrontEnd& operator=(const QtResultsFrontEnd&) = delete;

    kiv::test_support::QtLearnerDriver& driver() { return m_ui; }
    kiv::story::LearnerDriver& ui() override { return m_ui; }

    bool start(const fs::path& test_file,
               const std::function<void(const kiv::toolkit::Window&)>& in_name_window) override {
        // A second start first ends whatever the previous one left running, so two programs never
        // share the driver.
        finish();
        m_plan = std::make_unique<kiv::app::StartPlan>(
            kiv::app::plan_start({test_file.string()}, m_decoder));
        // A plan that would not run, keeps no results or has no content fails the start, with the
        // plan's own error in the recorded check.
        if (!m_plan->run || !m_plan->results || !m_plan->content) {
            m_ui.check(false, "the test file turns results on: " + m_plan->err);
            return false;
        }
        m_results = std::make_unique<Results>(*m_plan);
        m_results->on_name_window = [this, &in_name_window](kiv::run::Kiv_Uchenik& window,
                                                            kiv::toolkit::qt::Desktop& desktop) {
            m_ui.use(desktop);
            // A zero-delay timer puts the story's step inside the name window's event loop, after
            // it is shown and active, rather than before that loop starts.
            QTimer::singleShot(0, [&window, &desktop, &in_name_window] {
                if (kiv::toolkit::qt::WindowView* view = desktop.view(window))
                    (void)QTest::qWaitForWindowActive(view);
                in_name_window(window);
                // A failed step must not leave the window open, holding the
                // test up: the close box ends it.
                if (kiv::toolkit::qt::WindowView* view = desktop.view(window);
                    view && !window.closed())
                    view->close();
            });
        };
        // No program opens when the learner gives no name.
        if (!m_results->ask_learner())
            return false;
        m_program = std::make_unique<kiv::app::Program>(*m_plan->content);
        m_ui.use(*m_program);
        // Each message handed back is appended to m_told, which told() returns and finish()
        // clears.
        m_results->keep(m_program->kiv(), *m_plan->content,
                        [this](const std::string& s) { m_told.push_back(s); });
        return QTest::qWaitForWindowExposed(&m_program->main_view());
    }

    kiv::run::Kiv& kiv() override { return m_program->kiv(); }
    const kiv::content::TestContent& content() override { return *m_plan->content; }
    std::string test_sha256() override { return m_plan->identity.sha256; }

    bool run_until(const std::function<bool()>& done) override {
        // Events keep being processed while waiting, for up to 5000 ms.
        return QTest::qWaitFor(done, 5000);
    }

    bool ends_after(const std::function<void()>& step) override {
        // The program's own loop, as main() runs it: it ends when the
        // program quits it, or when the time is up.
        bool late = false;
        QTimer limit;
        limit.setSingleShot(true);
        // The late flag tells a timeout apart from the program quitting on its own with a non-zero
        // code.
        QObject::connect(&limit, &QTimer::timeout, [&late] {
            late = true;
            QCoreApplication::exit(1);
        });
        // Posting the step with zero delay makes it run only once m_program->run() has started its
        // loop; with limit as context it is dropped if limit is gone.
        QTimer::singleShot(0, &limit, step);
        limit.start(5000);
        const int code = m_program->run();
        limit.stop();
        // True only when the program quit itself within 5 s with code 0.
        return !late && code == 0;
    }

    std::vector<std::string> told() override { return m_told; }

    void finish() override {
        // Program first, then results, then the plan: the first two were built from the plan and
        // its content, which must outlive them.
        m_program.reset();
        m_results.reset();
        m_plan.reset();
        m_told.clear();
        // Widgets queued for deletion are deleted now, not in some later loop of the next start.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    kiv::story::ReadOnlyFolder read_only_folder(const fs::path& parent) override {
        const fs::path folder = parent / "stolitsi-read-only";
        fs::create_directories(folder);
        m_locked = std::make_unique<kiv::test_support::ReadOnlyFolder>(folder);
        // An empty path with the reason means the folder could not be made read-only; otherwise
        // the caller gets a callback that gives write access back.
        if (!m_locked->made())
            return {{}, m_locked->why_not(), {}};
        return {folder, {}, [this] { m_locked->release(); }};
    }

private:
    kiv::test_support::QtLearnerDriver m_ui;
    kiv::toolkit::qt::QtPictureDecoder m_decoder;
    std::unique_ptr<kiv::app::StartPlan> m_plan;
    std::unique_ptr<Results> m_results;
    std::unique_ptr<kiv::app::Program> m_program;
    std::vector<std::string> m_told;
    std::unique_ptr<kiv::test_support::ReadOnlyFolder> m_locked;
};

} // namespace

class TestLearnerResults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void learner_story();
};

void TestLearnerResults::learner_story() {
    kiv::test_support::QtProgram::prepare_application();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The outbox lies in this test's own folder.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    const fs::path work = fs::path(dir.path().toStdString()) / "work";
    fs::create_directories(work);
    std::vector<fs::path> records;
    int passed = 0;
    QStringList failures;
    {
        // The inner scope ends the front end, and so its program, before the copies and checks
        // below run.
        QtResultsFrontEnd front_end;
        records = kiv::story::run_results_story(front_end, work);
        passed = front_end.driver().passed();
        failures = front_end.driver().failures();
    }
    // For an outside xAPI validator (scripts/results-test.sh).
    if (const QByteArray keep = qgetenv("KIV_STORY_RECORDS"); !keep.isEmpty())
        for (const fs::path& record : records)
            fs::copy_file(record, fs::path(keep.toStdString()) / record.filename(),
                          fs::copy_options::overwrite_existing);
    qInfo("results story: %d checks passed, %d failed", passed, static_cast<int>(failures.size()));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n"))));
    // A story that ran no checks at all also fails.
    QVERIFY(passed > 0);
}

QTEST_MAIN(TestLearnerResults)
#include "tst_learner_results.moc"
