#pragma once

#include "frontends/qt/window_view.h"
#include "toolkit/signal.h"
#include "toolkit/window.h"

#include <QPointer>
#include <functional>
#include <vector>

namespace kiv::toolkit::qt {

// All windows of the program: a view per window, the event loop, and the end
// of the program. A view goes when its window closes or is destroyed, once
// control is back in the event loop (the close may come from the view's own
// event handler).
class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Gives the window its view, once.
    void add(Window& window);
    // The view of an open window; null for windows without one or gone.
    [[nodiscard]] WindowView* view(const Window& window) const;

    // Runs the event loop until quit(); returns quit()'s exit code.
    int run();
    // Ends the event loop at once, whatever windows are open; quit() would
    // first ask every window to close.
    static void quit(int exit_code = 0);
    // Runs task on the window thread once the event loop is back there;
    // callable from any thread.
    static void post(std::function<void()> task);
    // The part of the primary screen that windows may take, task bars and
    // docks left out, in twips.
    [[nodiscard]] static Rect work_area();

private:
    struct Entry {
        const Window* window;
        QPointer<WindowView> view;
        ScopedConnection closing;
        ScopedConnection destroyed;
    };
    void remove(const Window* window);

    std::vector<Entry> m_entries;
};

} // namespace kiv::toolkit::qt
