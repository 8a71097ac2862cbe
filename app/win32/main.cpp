// The Windows program: the main window on the built-in content, with native
// controls, until "Exit" or the close box.
#include "app/win32/front.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*command_line*/,
                   int /*show*/) {
    kiv::run::Kiv kiv;
    kiv::toolkit::win32::Desktop desktop;
    kiv::app::show_kiv(desktop, kiv);
    return desktop.run();
}
