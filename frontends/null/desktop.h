#pragma once

#include "base/types.h"
#include "frontends/null/window_view.h"
#include "toolkit/signal.h"
#include "toolkit/window.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace kiv::toolkit::null {

// All windows of the program with no screen: a view per window, the one
// event loop, which runs posted tasks until quit(), and the window the
// keyboard goes to (the one last shown or given the focus).
class Desktop {
public:
    Desktop() = default;
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Gives the window its view, once.
    void add(Window& window);
    // The view of an open window; null for windows without one or gone.
    [[nodiscard]] WindowView* view(const Window& window) const;
    // The view the keyboard goes to; null when no window is open.
    [[nodiscard]] WindowView* active() const;
    void activate(const Window& window);
    // The windows with a view, in the order they got it.
    [[nodiscard]] std::vector<const Window*> windows() const;

    // Runs posted tasks until quit(); returns quit()'s exit code.
    int run();
    // Ends the event loop once the running task is done.
    static void quit(int exit_code = 0);
    // Runs task on the loop's thread; callable from any thread.
    static void post(std::function<void()> task);
    // The tasks posted so far, run here and now, and those they post; how
    // many ran. For a test stepping the loop by hand.
    static int run_posted();
    // Waits up to `limit` for a task to be posted; whether one is there.
    static bool wait_for_task(std::chrono::milliseconds limit);
    // Whether quit() was called since the last look, and with which code.
    static bool take_quit(int* exit_code = nullptr);
    // A screen of 1024 by 768 pixels at 96 dots per inch, in twips.
    [[nodiscard]] static Rect work_area() { return {0, 0, 1024 * 15, 768 * 15}; }

private:
    struct Entry {
        const Window* window;
        std::unique_ptr<WindowView> view;
        ScopedConnection closing;
        ScopedConnection destroyed;
        ScopedConnection raised;
    };
    void remove(const Window* window);

    std::vector<Entry> m_entries;
    // Views of windows that went, kept until control is back in the loop:
    // the close may come from the view's own handler.
    std::vector<std::unique_ptr<WindowView>> m_gone;
    std::vector<const Window*> m_active_order;
};

} // namespace kiv::toolkit::null
