#pragma once

#include "app/common/front_end.h"
#include "app/common/start_up.h"
#include "run/kiv.h"

#include <string>
#include <utility>

namespace kiv::app {

// What every front end's Program is: Kiv on the content and the front end's
// desktop holding a view per open window. The front end's Program derives
// from it, does what its platform wants done first (the Qt program sets its
// icon) and then calls start(). The content must live as long as the
// program.
template <FrontEnd F> class BasicProgram {
public:
    using Desktop = typename F::Desktop;
    using WindowView = typename F::WindowView;
    // What a window view gives for a control: a QWidget* on Qt, an HWND as
    // void* on Windows.
    using NativeControl = decltype(std::declval<const WindowView&>().native_control(std::string()));

    BasicProgram(const BasicProgram&) = delete;
    BasicProgram& operator=(const BasicProgram&) = delete;

    [[nodiscard]] run::Kiv& kiv() { return m_kiv; }
    [[nodiscard]] const run::Kiv& kiv() const { return m_kiv; }
    [[nodiscard]] Desktop& desktop() { return m_desktop; }
    [[nodiscard]] const Desktop& desktop() const { return m_desktop; }
    [[nodiscard]] WindowView& main_view() const { return *m_desktop.view(m_kiv); }
    // The native control of a control of an open window; null if there is
    // none.
    [[nodiscard]] NativeControl native_control(const toolkit::Window& window,
                                               const std::string& control_name) const {
        const WindowView* view = m_desktop.view(window);
        return view ? view->native_control(control_name) : nullptr;
    }

    // Runs the event loop until "Exit" or the main window's close box.
    int run() { return m_desktop.run(); }

protected:
    // Kiv is made with its load step skipped: start() runs it once Kiv is
    // watched.
    explicit BasicProgram(const content::TestContent& content)
        : m_kiv(content, run::LoadStep::Skip) {}
    ~BasicProgram() = default;

    void start(const StartUpWatch& watch) { start_up<F>(m_kiv, m_desktop, watch); }

private:
    run::Kiv m_kiv;
    // Goes first: the views let go of the models while those live.
    Desktop m_desktop;
};

} // namespace kiv::app
