#include "app/win32/program.h"

namespace kiv::app {

Program::Program(const content::TestContent& content, const StartUpWatch& watch)
    : BasicProgram(content) {
    // Every window of the program shows the program's icon: the window class
    // takes it from the program's resources.
    start(watch);
}

} // namespace kiv::app
