/*
 * Builds the Qt program: Kiv on the content with its load step skipped, the window icon set, then
 * the shared start-up.
 */
#include "app/program.h"

#include "toolkit/qt/screen_fonts.h"

#include <QApplication>
#include <QIcon>

namespace kiv::app {

Program::Program(const content::TestContent& content, const StartUpWatch& watch)
    : m_kiv(content, run::LoadStep::Skip) {
    // Every window of the program shows the program's icon, as on Windows.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kiv/kiv.ico")));
    start_up(m_kiv, m_desktop, toolkit::qt::system_screen_fonts(), watch);
}

Program::~Program() = default;

QWidget* Program::native_control(const toolkit::Window& window,
                                 const std::string& control_name) const {
    const toolkit::qt::WindowView* view = m_desktop.view(window);
    // A window with no view gives null.
    return view ? view->native_control(control_name) : nullptr;
}

} // namespace kiv::app
