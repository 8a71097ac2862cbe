// Records waiting in the outbox move to their folders at every start of the
// built program, a start without results too, and a start with nothing
// waiting leaves no trace.
#include "content/content.h"
#include "results/deliver.h"
#include "support/qt_kiv_process.h"
#include "support/record_folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

namespace {

using Ran = kiv::test_support::KivRun;

// The built-in test shown once, on the offscreen platform, with the local
// data folder given.
Ran start_kiv(const QString& data_home, const QString& folder) {
    QProcessEnvironment data;
    data.insert(QStringLiteral("XDG_DATA_HOME"), data_home);
    return kiv::test_support::run_kiv_process(QStringLiteral(KIV_PROGRAM),
                                              {QStringLiteral("--quit-after-first-paint")}, folder,
                                              true, data);
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestOutboxAtStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void a_start_without_results_moves_a_waiting_record();
    void a_start_with_nothing_waiting_changes_nothing();
};

void TestOutboxAtStart::a_start_without_results_moves_a_waiting_record() {
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString outbox = dir.filePath(QStringLiteral("data/kiv/outbox"));
    const QString folder = dir.filePath(QStringLiteral("7a"));
    // An earlier start whose results folder was away: the record waits.
    const kiv::content::TestContent& test = kiv::content::built_in_content();
    kiv::results::Settings settings;
    settings.folder = fs::path(folder.toStdString());
    const kiv::results::Delivery waiting = kiv::results::deliver(
        test, {"built_in_test.toml", std::string(64, 'b')}, settings,
        kiv::test_support::class_attempts(test, 1, 7).front(), fs::path(outbox.toStdString()));
    QCOMPARE(waiting.where, kiv::results::Delivery::Where::Outbox);
    QCOMPARE(entries(outbox).size(), 1);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("7a")));

    // The next learner takes the built-in test, no results asked for.
    const Ran ran = start_kiv(data, dir.path());
    QCOMPARE(ran.exit_code, 0);
    QCOMPARE(ran.out, QString());
    QCOMPARE(ran.err, QString());
    QCOMPARE(entries(outbox), QStringList());
    const QStringList moved = entries(folder);
    QCOMPARE(moved.size(), 1);
    QVERIFY2(moved.front().endsWith(QStringLiteral(".json")), qPrintable(moved.front()));
    QCOMPARE(moved.front(), QString::fromStdString(waiting.path.filename().string()));
}

void TestOutboxAtStart::a_start_with_nothing_waiting_changes_nothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // No outbox at all, then an empty one: neither is made, filled or told of.
    const QString data = dir.filePath(QStringLiteral("data"));
    for (const bool outbox_there : {false, true}) {
        if (outbox_there)
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data/kiv/outbox")));
        const QStringList before = entries(dir.path());
        const Ran ran = start_kiv(data, dir.path());
        QCOMPARE(ran.exit_code, 0);
        QCOMPARE(ran.out, QString());
        QCOMPARE(ran.err, QString());
        QCOMPARE(entries(dir.path()), before);
        QCOMPARE(QDir(data).exists(), outbox_there);
        if (outbox_there)
            QCOMPARE(entries(dir.filePath(QStringLiteral("data/kiv/outbox"))), QStringList());
    }
}

QTEST_MAIN(TestOutboxAtStart)
#include "tst_outbox_at_start.moc"
