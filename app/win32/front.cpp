/*
 * Hooks Kiv up to the Win32 desktop: fonts and the end-program callback first, then a listener so
 * each later window gets a view, then the windows already made, and last the main window shown.
 */
#include "app/win32/front.h"

#include "appearance/cwiat.h"
#include "content/pictures_window.h"
#include "toolkit/win32/screen_fonts.h"

namespace kiv::app {

using toolkit::win32::Desktop;

void show_kiv(Desktop& desktop, run::Kiv& kiv) {
    kiv.set_screen_fonts(toolkit::win32::system_screen_fonts());
    kiv.on_end_program = [] { Desktop::quit(0); };
    kiv.window_created.connect([&desktop](toolkit::Window& window) { desktop.add(window); });
    desktop.add(kiv);
    // The load step may have created windows before anyone listened.
    if (content::Kiv_Graphika* pictures = kiv.pictures_window())
        desktop.add(*pictures);
    if (appearance::Cwiat* dialog = kiv.dialog())
        desktop.add(*dialog);
    kiv.show();
}

} // namespace kiv::app
