#pragma once

#include "app/common/basic_program.h"
#include "app/qt/front_end.h"

namespace kiv::app {

// The program on the Qt front end, started the one way main() and every test
// start it: Kiv on the content, the platform's screen fonts, "Exit" ending
// the event loop, a view for every window Kiv creates later, the load step,
// the main window's view, and the main window shown. The content must live as
// long as the program. Needs a QApplication.
class Program : public BasicProgram<QtFrontEnd> {
public:
    explicit Program(const content::TestContent& content, const StartUpWatch& watch = {});
};

} // namespace kiv::app
