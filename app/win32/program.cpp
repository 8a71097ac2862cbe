#include "app/win32/program.h"

#include "frontends/win32/screen_fonts.h"

namespace kiv::app {

Program::Program(const content::TestContent& content, const StartUpWatch& watch)
    : BasicProgram(content) {
    // Every window of the program shows the program's icon: the window class
    // takes it from the program's resources.
    start(toolkit::win32::system_screen_fonts(), watch);
}

} // namespace kiv::app
