/*
 * Keeps the screenless front end's windows and runs its one event loop. add() gives each window a
 * view and subscribes to its closing, destroyed and raise signals, which remove the window or move
 * it to the front of the keyboard order. A removed view is parked in m_gone until run() comes
 * round again. The loop's queue is a single static shared by every Desktop and every thread, so
 * quit(), post() and the other static calls need no Desktop.
 */
#include "frontends/null/desktop.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace kiv::toolkit::null {
namespace {

// The one loop's queue: tasks come from any thread.
struct Loop {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> tasks;
    bool quit = false;
    int exit_code = 0;
};

Loop& loop() {
    static Loop the_loop;
    return the_loop;
}

// The next task, or none when the queue is empty.
std::function<void()> next_task() {
    Loop& l = loop();
    const std::lock_guard lock(l.mutex);
    if (l.tasks.empty())
        return {};
    std::function<void()> task = std::move(l.tasks.front());
    l.tasks.pop_front();
    return task;
}

} // namespace

Desktop::~Desktop() {
    // Entries go before the parked views, the reverse of the members' own destruction order.
    m_entries.clear();
    m_gone.clear();
}

void Desktop::add(Window& window) {
    if (view(window))
        return;
    Entry entry{&window, std::make_unique<WindowView>(window), {}, {}, {}};
    // The lambdas keep this, but their scoped connections end with the entry, so they do not fire
    // after it is gone.
    entry.closing = window.closing.connect_scoped([this, w = &window] { remove(w); });
    entry.destroyed = window.destroyed.connect_scoped([this, w = &window] { remove(w); });
    entry.raised = window.raise_requested.connect_scoped([this, w = &window] { activate(*w); });
    m_entries.push_back(std::move(entry));
    m_active_order.push_back(&window);
}

void Desktop::remove(const Window* window) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [window](const Entry& e) { return e.window == window; });
    if (it == m_entries.end())
        return;
    m_gone.push_back(std::move(it->view));
    std::erase(m_active_order, window);
    // Erasing ends the entry's connections, the running one included: the
    // signal skips a slot freed during its round.
    m_entries.erase(it);
}

WindowView* Desktop::view(const Window& window) const {
    for (const auto& entry : m_entries)
        if (entry.window == &window)
            return entry.view.get();
    return nullptr;
}

std::vector<const Window*> Desktop::windows() const {
    std::vector<const Window*> all;
    for (const auto& entry : m_entries)
        all.push_back(entry.window);
    return all;
}

WindowView* Desktop::active() const {
    // Searching from the back, the most recently activated window whose view is open wins; a newly
    // added window goes to the back, so it becomes the active one.
    for (auto it = m_active_order.rbegin(); it != m_active_order.rend(); ++it)
        if (WindowView* v = view(**it); v && v->open())
            return v;
    return nullptr;
}

void Desktop::activate(const Window& window) {
    if (!view(window))
        return;
    std::erase(m_active_order, &window);
    m_active_order.push_back(&window);
}

int Desktop::run() {
    Loop& l = loop();
    for (;;) {
        m_gone.clear();
        std::function<void()> task;
        {
            std::unique_lock lock(l.mutex);
            // Quit is looked at before the queue, so tasks still queued stay for the next run;
            // clearing the flag lets run() be called again.
            l.posted.wait(lock, [&l] { return l.quit || !l.tasks.empty(); });
            if (l.quit) {
                l.quit = false;
                return l.exit_code;
            }
            task = std::move(l.tasks.front());
            l.tasks.pop_front();
        }
        // The task runs outside the lock, so it may post or quit without deadlock.
        task();
    }
}

void Desktop::quit(int exit_code) {
    Loop& l = loop();
    const std::lock_guard lock(l.mutex);
    l.quit = true;
    l.exit_code = exit_code;
    l.posted.notify_all();
}

void Desktop::post(std::function<void()> task) {
    Loop& l = loop();
    const std::lock_guard lock(l.mutex);
    l.tasks.push_back(std::move(task));
    l.posted.notify_all();
}

int Desktop::run_posted() {
    int ran = 0;
    // Unlike run(), this ignores quit and stops only when the queue is empty, including tasks
    // posted on the way.
    while (std::function<void()> task = next_task()) {
        task();
        ++ran;
    }
    return ran;
}

bool Desktop::wait_for_task(std::chrono::milliseconds limit) {
    Loop& l = loop();
    std::unique_lock lock(l.mutex);
    // Returns at once when a task is already waiting, and takes none off the queue.
    return l.posted.wait_for(lock, limit, [&l] { return !l.tasks.empty(); });
}

bool Desktop::take_quit(int* exit_code) {
    Loop& l = loop();
    const std::lock_guard lock(l.mutex);
    const bool quit = l.quit;
    // The code is written even when quit was not called: it is the last one stored, 0 at first.
    if (exit_code)
        *exit_code = l.exit_code;
    l.quit = false;
    return quit;
}

} // namespace kiv::toolkit::null
