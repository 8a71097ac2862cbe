/*
 * Runs a program to completion in a given folder under a controlled environment and returns its
 * exit code and both outputs. The display variables are removed, and the offscreen platform is set
 * again only when `display` is true.
 */
#include "support/qt_kiv_process.h"

#include <QProcess>

namespace kiv::test_support {

KivRun run_kiv_process(const QString& program, const QStringList& args, const QString& folder,
                       bool display, const QProcessEnvironment& extra) {
    QProcess p;
    p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    // Inserted last, so `extra` overrides any variable set above.
    env.insert(extra);
    p.setProcessEnvironment(env);
    p.start(program, args);
    KivRun ran;
    // On a timeout the process is killed and reaped, and the run keeps exit code -1 and empty
    // output.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return ran;
    }
    ran.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    ran.out = QString::fromUtf8(p.readAllStandardOutput());
    ran.err = QString::fromUtf8(p.readAllStandardError());
    return ran;
}

} // namespace kiv::test_support
