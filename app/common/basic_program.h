#pragma once

#include "app/common/start_up.h"
#include "run/kiv.h"
#include "toolkit/screen_fonts.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace kiv::app {

// What every front end's Program is: Kiv on the content and the front end's
// desktop holding a view per open window. The front end's Program derives
// from it, does what its platform wants done first (the Qt program sets its
// icon) and then calls start() with its screen fonts. The content must live
// as long as the program.
template <typename Desktop> class BasicProgram {
public:
    // What the desktop gives for a window, and what its view gives for a
    // control: a QWidget* on Qt, an HWND as void* on Windows.
    using WindowView = std::remove_pointer_t<decltype(std::declval<const Desktop&>().view(
        std::declval<const toolkit::Window&>()))>;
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

    void start(std::shared_ptr<const toolkit::ScreenFonts> fonts, const StartUpWatch& watch) {
        start_up(m_kiv, m_desktop, std::move(fonts), watch);
    }

private:
    run::Kiv m_kiv;
    // Goes first: the views let go of the models while those live.
    Desktop m_desktop;
};

} // namespace kiv::app
