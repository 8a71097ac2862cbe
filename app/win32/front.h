#pragma once

#include "run/kiv.h"
#include "toolkit/win32/desktop.h"

namespace kiv::app {

// Puts the main window on the screen with the platform's screen fonts, gives
// every window it creates a view, and lets "Exit" end the message loop.
void show_kiv(toolkit::win32::Desktop& desktop, run::Kiv& kiv);

} // namespace kiv::app
