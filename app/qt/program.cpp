#include "app/qt/program.h"

#include <QApplication>
#include <QIcon>

namespace kiv::app {

Program::Program(const content::TestContent& content, const StartUpWatch& watch)
    : BasicProgram(content) {
    // Every window of the program shows the program's icon, as on Windows.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kiv/kiv.ico")));
    start(watch);
}

} // namespace kiv::app
