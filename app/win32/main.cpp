// The Windows program: the one start-up on the built-in content, with native
// controls, then the message loop until "Exit" or the close box.
#include "app/win32/program.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*command_line*/,
                   int /*show*/) {
    kiv::app::Program program(kiv::content::built_in_content());
    return program.run();
}
