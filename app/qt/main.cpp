// The program's start on the Qt front end: what the command line asks for
// (app/common/start_plan.h), then, to run a test, the one start-up and the
// event loop until "Exit" or the close box.
#include "app/common/learner_results.h"
#include "app/common/start_plan.h"
#include "app/qt/error_box.h"
#include "app/qt/program.h"
#include "content/files/control_escapes.h"
#include "content/files/file_access.h"
#include "frontends/qt/qt_picture_decoder.h"
#include "frontends/qt/quit_after_first_paint.h"
#include "platform/write_whole.h"

#include <QApplication>
#include <QBuffer>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A check or the usage needs no display: kiv --check works on a server too.
// Without any display a bad file is still reported, on standard error.
bool needs_windows(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--check") == 0 || std::strcmp(argv[i], "--help") == 0)
            return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

std::unique_ptr<QCoreApplication> make_application(int& argc, char* argv[], bool windows) {
    if (!windows)
        return std::make_unique<QCoreApplication>(argc, argv);
    auto app = std::make_unique<QApplication>(argc, argv);
    // Fusion paints a button's palette colour on every platform.
    QApplication::setStyle(QStringLiteral("Fusion"));
    return app;
}

// The main window as a PNG in a new file: never over an existing one, which
// may be the very test it shows.
bool save_screenshot(QWidget& view, const QString& file) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!view.grab().save(&buffer, "PNG"))
        return false;
    const kiv::platform::WriteResult written = kiv::platform::write_whole(
        kiv::content::files::path_from_utf8(file.toStdString()),
        std::string_view(png.constData(), png.size()), kiv::platform::Replace::Never);
    const std::string shown = kiv::content::files::escape_controls(file.toStdString());
    if (written.outcome == kiv::platform::WriteOutcome::Exists)
        std::fprintf(stderr,
                     "Kiv: %s: файлът вече съществува и Kiv не пише върху него. Дайте "
                     "име на нов файл за снимката.\n",
                     shown.c_str());
    else if (!written.ok())
        std::fprintf(stderr,
                     "Kiv: %s: снимката не е записана (%s). Дайте име на нов файл в "
                     "папка, в която може да се пише.\n",
                     shown.c_str(), written.detail.c_str());
    return written.ok();
}

} // namespace

int main(int argc, char* argv[]) {
    bool windows = needs_windows(argc, argv);
    std::unique_ptr<QCoreApplication> app = make_application(argc, argv, windows);

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    // The Qt program's own options, for screenshots and start-up timing.
    QString screenshot;
    if (const qsizetype at = args.indexOf(QStringLiteral("--screenshot")); at >= 0) {
        screenshot = at + 1 < args.size() ? args.at(at + 1) : QString();
        args.remove(at, at + 1 < args.size() ? 2 : 1);
    }
    bool quit_after_paint = qEnvironmentVariableIntValue("KIV_QUIT_AFTER_PAINT") == 1;
    if (args.removeAll(QStringLiteral("--quit-after-first-paint")) > 0)
        quit_after_paint = true;

    std::vector<std::string> utf8_args;
    for (const QString& a : args)
        utf8_args.push_back(a.toStdString());
    const kiv::toolkit::qt::QtPictureDecoder decoder;
    kiv::app::StartPlan plan = kiv::app::plan_start(utf8_args, decoder);
    std::fputs(plan.out.c_str(), stdout);
    std::fputs(plan.err.c_str(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
    if (plan.error_box && windows && kiv::app::error_box_can_be_answered())
        kiv::app::show_error_box(plan.err);
    if (!plan.run)
        return plan.exit_code;
    if (!windows) {
        // No display was named: Qt says so itself, as it always has.
        app.reset();
        windows = true;
        app = make_application(argc, argv, windows);
    }

    // With results on, the learner's name comes before the test.
    kiv::app::LearnerResults<kiv::app::QtFrontEnd> results(plan);
    if (results.on() && !results.ask_learner())
        return 0;

    const kiv::content::TestContent& content =
        plan.content ? *plan.content : kiv::content::built_in_content();
    kiv::app::Program program(content);
    results.keep(program.kiv(), content, &kiv::app::QtFrontEnd::tell);
    QWidget& view = program.main_view();
    kiv::toolkit::qt::QuitAfterFirstPaint paint_watch;
    if (quit_after_paint)
        view.installEventFilter(&paint_watch);
    if (!screenshot.isEmpty())
        QTimer::singleShot(0, &view, [&view, screenshot] {
            QCoreApplication::exit(save_screenshot(view, screenshot) ? 0 : 1);
        });
    return program.run();
}
