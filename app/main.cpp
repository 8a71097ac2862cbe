// The program's start: the main window model, its view, a view for every
// window it creates later, and the way "Exit" ends the program.
#include "run/kiv.h"
#include "toolkit/qt/qt_screen_fonts.h"
#include "toolkit/qt/quit_after_first_paint.h"
#include "toolkit/qt/window_view.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace {

using kiv::toolkit::qt::QtWindowView;
using kiv::toolkit::qt::ViewLifetime;

} // namespace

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

    int result = 0;
    {
        kiv::run::Kiv kiv(kiv::content::built_in_content(), kiv::run::LoadStep::Skip);
        kiv.set_screen_fonts(std::make_shared<kiv::toolkit::qt::QtScreenFonts>());
        // "Exit" and the main window's close box end everything at once, the
        // dialog included; exit() rather than quit(), which would first ask
        // every window to close.
        kiv.on_end_program = [] { QCoreApplication::exit(0); };
        // The dialog and the pictures window come and go; each view goes with
        // its window.
        kiv.window_created.connect([](kiv::toolkit::Window& window) {
            new QtWindowView(window, ViewLifetime::FollowsModel);
        });
        kiv.Form_Load();

        QtWindowView view(kiv);
        kiv::toolkit::qt::QuitAfterFirstPaint paint_watch;
        if (quit_after_paint)
            view.installEventFilter(&paint_watch);
        if (!screenshot.isEmpty())
            QTimer::singleShot(0, &view, [&view, screenshot] {
                QCoreApplication::exit(view.grab().save(screenshot) ? 0 : 1);
            });
        kiv.show();
        result = QApplication::exec();
    }
    // Views of windows that went with the main window are deleted later;
    // later is now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
