#pragma once

#include "app/common/basic_program.h"
#include "app/win32/front_end.h"

namespace kiv::app {

// The program on the Win32 front end, started the one way WinMain and the
// end-to-end test start it: Kiv on the content, the platform's screen fonts,
// "Exit" ending the message loop, a view for every window Kiv creates later,
// the load step, the main window's view, and the main window shown. The
// content must live as long as the program.
class Program : public BasicProgram<Win32FrontEnd> {
public:
    explicit Program(const content::TestContent& content, const StartUpWatch& watch = {});
};

} // namespace kiv::app
