#pragma once

#include "app/start_up.h"
#include "run/kiv.h"
#include "toolkit/win32/desktop.h"
#include "toolkit/win32/window_view.h"

namespace kiv::app {

// The program on the Win32 front end, started the one way WinMain and the
// end-to-end test start it: Kiv on the content, the platform's screen fonts,
// "Exit" ending the message loop, a view for every window Kiv creates later,
// the load step, the main window's view, and the main window shown. The
// content must live as long as the program.
class Program {
public:
    explicit Program(const content::TestContent& content, const StartUpWatch& watch = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    [[nodiscard]] run::Kiv& kiv() { return m_kiv; }
    [[nodiscard]] const run::Kiv& kiv() const { return m_kiv; }
    [[nodiscard]] toolkit::win32::Desktop& desktop() { return m_desktop; }
    [[nodiscard]] const toolkit::win32::Desktop& desktop() const { return m_desktop; }
    [[nodiscard]] toolkit::win32::WindowView& main_view() const { return *m_desktop.view(m_kiv); }
    // The HWND of a control of an open window; null if there is none.
    [[nodiscard]] void* native_control(const toolkit::Window& window,
                                       const std::string& control_name) const;

    // Runs the message loop until "Exit" or the main window's close box.
    int run() { return m_desktop.run(); }

private:
    run::Kiv m_kiv;
    // Goes first: the views let go of the models while those live.
    toolkit::win32::Desktop m_desktop;
};

} // namespace kiv::app
