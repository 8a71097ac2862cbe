#include "app/win32/program.h"

#include "toolkit/win32/screen_fonts.h"

namespace kiv::app {

Program::Program(const content::TestContent& content, const StartUpWatch& watch)
    : m_kiv(content, run::LoadStep::Skip) {
    // Every window of the program shows the program's icon: the window class
    // takes it from the program's resources.
    start_up(m_kiv, m_desktop, toolkit::win32::system_screen_fonts(), watch);
}

Program::~Program() = default;

void* Program::native_control(const toolkit::Window& window,
                              const std::string& control_name) const {
    const toolkit::win32::WindowView* view = m_desktop.view(window);
    return view ? view->native_control(control_name) : nullptr;
}

} // namespace kiv::app
