#pragma once

#include "app/start_up.h"
#include "run/kiv.h"
#include "toolkit/qt/desktop.h"
#include "toolkit/qt/window_view.h"

namespace kiv::app {

// The program on the Qt front end, started the one way main() and every test
// start it: Kiv on the content, the platform's screen fonts, "Exit" ending
// the event loop, a view for every window Kiv creates later, the load step,
// the main window's view, and the main window shown. The content must live as
// long as the program. Needs a QApplication.
class Program {
public:
    explicit Program(const content::TestContent& content, const StartUpWatch& watch = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    [[nodiscard]] run::Kiv& kiv() { return m_kiv; }
    [[nodiscard]] const run::Kiv& kiv() const { return m_kiv; }
    [[nodiscard]] toolkit::qt::Desktop& desktop() { return m_desktop; }
    [[nodiscard]] const toolkit::qt::Desktop& desktop() const { return m_desktop; }
    [[nodiscard]] toolkit::qt::WindowView& main_view() const { return *m_desktop.view(m_kiv); }
    // The widget of a control of an open window; null if there is none.
    [[nodiscard]] QWidget* native_control(const toolkit::Window& window,
                                          const std::string& control_name) const;

    // Runs the event loop until "Exit" or the main window's close box.
    int run() { return m_desktop.run(); }

private:
    run::Kiv m_kiv;
    // Goes first: the views let go of the models while those live.
    toolkit::qt::Desktop m_desktop;
};

} // namespace kiv::app
