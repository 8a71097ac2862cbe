#pragma once

#include "toolkit/win32/window_view.h"
#include "toolkit/window.h"

#include <memory>
#include <vector>

namespace kiv::toolkit::win32 {

// All windows of the program on the one window thread: a view per window,
// the message loop with dialog-style keyboard navigation, and the end of the
// program.
class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Gives the window its view, once; the view goes when the window does.
    void add(Window& window);
    [[nodiscard]] WindowView* view(const Window& window) const;

    // Tab, Shift+Tab, arrows, Space and Enter for a message (a MSG*) bound for
    // one of our windows; true when it was handled. run() calls it for every
    // message, tests call it to type.
    bool handle_keyboard(void* message);

    // Runs the message loop until quit(); returns quit()'s exit code.
    int run();
    // Ends the message loop at once, whatever windows are open.
    static void quit(int exit_code = 0);

private:
    struct Entry {
        Window* window;
        std::unique_ptr<WindowView> view;
        Signal<>::Id destroyed;
    };
    std::vector<Entry> m_entries;
};

} // namespace kiv::toolkit::win32
