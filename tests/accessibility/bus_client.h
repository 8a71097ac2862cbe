#pragma once

// A screen reader's view of one running program, through libatspi: the
// accessibility tree, the actions of its objects, keys, and the events the
// program sends. Every wait is bounded.

#include <atspi/atspi.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kiv::a11y {

// One object of the tree; holds a reference to it.
class Node {
public:
    Node() = default;
    explicit Node(AtspiAccessible* adopted) : m_object(adopted) {}
    ~Node();
    Node(const Node& other);
    Node& operator=(const Node& other);
    Node(Node&& other) noexcept;
    Node& operator=(Node&& other) noexcept;

    explicit operator bool() const { return m_object != nullptr; }
    [[nodiscard]] AtspiAccessible* get() const { return m_object; }

    [[nodiscard]] std::string name() const;
    [[nodiscard]] std::string role() const; // the role's name: "label", "push button", ...
    [[nodiscard]] std::string description() const;
    // The whole text of the text interface; empty when it has none.
    [[nodiscard]] std::string text() const;
    [[nodiscard]] bool has_text() const;
    [[nodiscard]] bool has_state(AtspiStateType state) const;
    [[nodiscard]] std::vector<Node> children() const;

    // Runs the named action ("Press", "Toggle", ...); false when the object
    // has no such action or the call failed.
    bool act(const std::string& action) const;
    // Gives the keyboard focus to the object.
    bool focus() const;

    // The first object below this one, this one excluded, for which `match`
    // holds; depth first, in tree order.
    [[nodiscard]] Node find(const std::function<bool(const Node&)>& match) const;
    [[nodiscard]] Node find(const std::string& role, const std::string& name) const;

private:
    AtspiAccessible* m_object = nullptr;
};

// One event as it arrived: its type ("object:text-changed:insert"), the
// name and role of its source, and its string payload (the new name, the
// inserted text), if any.
struct Event {
    std::string type;
    std::string source_name;
    std::string source_role;
    std::string payload;
    int detail1 = 0;
    int detail2 = 0;
};

// Listens to the events a screen reader hears from a program.
class EventLog {
public:
    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    [[nodiscard]] const std::vector<Event>& events() const { return m_events; }
    // How many events have arrived so far: a mark to look after.
    [[nodiscard]] std::size_t mark() const { return m_events.size(); }
    // The first event after `from` that matches, waiting for it at most
    // `timeout`; null if none came.
    const Event* wait_for(std::size_t from, const std::function<bool(const Event&)>& match,
                          std::chrono::milliseconds timeout);

private:
    static void on_event(AtspiEvent* event, void* self);
    AtspiEventListener* m_listener = nullptr;
    std::vector<Event> m_events;
};

// Runs the main loop until `done` holds or `timeout` passes; returns `done`.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// The running application of that name on the desktop, waiting for it to
// appear with a frame; null after the timeout.
Node find_application(const std::string& name, std::chrono::milliseconds timeout);

// Presses and releases a key (an X keysym, with the modifiers it needs) in
// the focused window, as a keyboard does.
bool press_key(unsigned keysym);

} // namespace kiv::a11y
