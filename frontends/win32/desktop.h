#pragma once

#include "frontends/win32/window_view.h"
#include "toolkit/window.h"

#include <functional>
#include <memory>
#include <vector>

namespace kiv::toolkit::win32 {

// All windows of the program on the one window thread: a view per window,
// the message loop with dialog-style keyboard navigation, and the end of the
// program. A view goes when its window is destroyed; a closed window's view
// has destroyed its native window already, and cannot be deleted from inside
// the close, which runs in that window's own message handling.
class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Gives the window its view, once.
    void add(Window& window);
    // The view of a window not yet destroyed; null for others.
    [[nodiscard]] WindowView* view(const Window& window) const;

    // Tab, Shift+Tab, arrows, Space and Enter for a message (a MSG*) bound for
    // one of our windows; true when it was handled. run() calls it for every
    // message, tests call it to type.
    bool handle_keyboard(void* message);

    // Runs the message loop until quit(); returns quit()'s exit code.
    int run();
    // Ends the message loop at once, whatever windows are open.
    static void quit(int exit_code = 0);
    // Runs task on the window thread once the message loop is back there
    // (in a modal loop as well); callable from any thread.
    static void post(std::function<void()> task);
    // The part of the primary screen that windows may take, task bars and
    // docks left out, in twips.
    [[nodiscard]] static Rect work_area();

private:
    struct Entry {
        const Window* window;
        std::unique_ptr<WindowView> view;
        ScopedConnection destroyed;
    };
    std::vector<Entry> m_entries;
};

} // namespace kiv::toolkit::win32
