#pragma once

// The real Qt program for a test function: started on a content as main()
// starts it, its main window on the screen, and gone again afterwards with
// every window it made. The one place the Qt tests reach the program from.
#include "app/qt/program.h"
#include "content/content.h"
#include "frontends/qt/window_view.h"
#include "run/kiv.h"

#include <memory>

namespace kiv::test_support {

class QtProgram {
public:
    // What every Qt test sees the program with: the Fusion style, whatever
    // the machine's desktop, and the Bulgarian order of phrases.
    static void prepare_application();

    // Starts the program on a content that outlives it, or on one of its own,
    // and waits until the main window is exposed; a test that cannot see it
    // has failed.
    void start(const content::TestContent& content);
    void start_owning(content::TestContent content);
    // Ends the program; the windows it made are deleted before this returns.
    void end();

    [[nodiscard]] app::Program& program() const { return *m_program; }
    [[nodiscard]] run::Kiv& kiv() const { return m_program->kiv(); }
    [[nodiscard]] toolkit::qt::WindowView& view() const { return m_program->main_view(); }
    // The view of a window the program shows; null when it has none.
    [[nodiscard]] toolkit::qt::WindowView* view_of(const toolkit::Window* window) const;

private:
    void launch(const content::TestContent& content);

    // Declared first, ended last: the program reads its content to the end.
    std::unique_ptr<content::TestContent> m_owned_content;
    std::unique_ptr<app::Program> m_program;
};

} // namespace kiv::test_support
