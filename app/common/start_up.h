#pragma once

// The start-up of the program, one sequence for every front end: each front
// end's Program calls it with its own desktop.

#include "app/common/front_end.h"
#include "run/kiv.h"

#include <functional>

namespace kiv::app {

enum class StartUpStep {
    Loaded,    // the main window's load step has run
    ViewsMade, // the main window has its view, not yet shown
    Shown,     // the main window is asked to show
};

// Told after each step; the benchmark times them.
using StartUpWatch = std::function<void(StartUpStep)>;

// Kiv made with its load step skipped gets the platform's screen fonts,
// "Exit" ending the event loop, and a view for every window it creates later;
// then the load step runs, the main window gets its view, reading the filled
// lists in one go, and shows. Listening before the load step, no window is
// created unobserved. The desktop is the front end's: add(window) gives a
// window its view, quit() ends the event loop.
template <FrontEnd F>
void start_up(run::Kiv& kiv, typename F::Desktop& desktop, const StartUpWatch& watch) {
    using Desktop = typename F::Desktop;
    const auto step_done = [&watch](StartUpStep step) {
        if (watch)
            watch(step);
    };
    kiv.set_screen_fonts(F::screen_fonts());
    kiv.screen_work_area = [] { return Desktop::work_area(); };
    // "Exit" and the main window's close box end everything at once, the
    // dialog included.
    kiv.on_end_program = [] { Desktop::quit(0); };
    kiv.window_created.connect([&desktop](toolkit::Window& window) { desktop.add(window); });
    kiv.Form_Load();
    step_done(StartUpStep::Loaded);
    desktop.add(kiv);
    step_done(StartUpStep::ViewsMade);
    kiv.show();
    step_done(StartUpStep::Shown);
}

} // namespace kiv::app
