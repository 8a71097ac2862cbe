// The program's start on the Qt front end: the one start-up on the built-in
// content, then the event loop until "Exit" or the close box.
#include "app/program.h"
#include "toolkit/qt/quit_after_first_paint.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Fusion paints a button's palette colour on every platform.
    QApplication::setStyle(QStringLiteral("Fusion"));

    const QStringList args = QApplication::arguments();
    const qsizetype shot_at = args.indexOf(QStringLiteral("--screenshot"));
    const QString screenshot =
        shot_at >= 0 && shot_at + 1 < args.size() ? args.at(shot_at + 1) : QString();
    const bool quit_after_paint = args.contains(QStringLiteral("--quit-after-first-paint")) ||
                                  qEnvironmentVariableIntValue("KIV_QUIT_AFTER_PAINT") == 1;

    kiv::app::Program program(kiv::content::built_in_content());
    QWidget& view = program.main_view();
    kiv::toolkit::qt::QuitAfterFirstPaint paint_watch;
    if (quit_after_paint)
        view.installEventFilter(&paint_watch);
    if (!screenshot.isEmpty())
        QTimer::singleShot(0, &view, [&view, screenshot] {
            QCoreApplication::exit(view.grab().save(screenshot) ? 0 : 1);
        });
    return program.run();
}
