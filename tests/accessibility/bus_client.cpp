/*
 * Wraps libatspi for the accessibility tests: a Node holds one counted reference to an accessible
 * object, copies add a reference and moves hand it over, and each query asks the bus through it.
 * Failed calls have their errors dropped, so a failure reads as an empty string, false or fewer
 * children. EventLog registers one listener for a fixed list of event types and appends each
 * arriving event, turned into plain strings, to a vector. Events only arrive while wait_until runs
 * the GLib main loop, so wait_for and find_application poll through it until their condition holds
 * or the timeout passes.
 */
#include "bus_client.h"

#include <cstdio>
#include <thread>

namespace kiv::a11y {
namespace {

// libatspi hands out strings the caller frees.
std::string take(gchar* s) {
    // The string is copied before it is freed; a null result becomes an empty string.
    std::string out = s ? s : "";
    g_free(s);
    return out;
}

// Resetting to null lets the same GError* be passed to the next call, which GLib expects to find
// unset.
void clear_error(GError*& error) {
    if (error)
        g_error_free(error);
    error = nullptr;
}

} // namespace

Node::~Node() {
    if (m_object)
        g_object_unref(m_object);
}

Node::Node(const Node& other) : m_object(other.m_object) {
    if (m_object)
        g_object_ref(m_object);
}

Node& Node::operator=(const Node& other) {
    if (this != &other) {
        // The copy takes the new reference; after the swap it holds the old one and releases it at
        // the end of the block.
        Node copy(other);
        std::swap(m_object, copy.m_object);
    }
    return *this;
}

Node::Node(Node&& other) noexcept : m_object(other.m_object) {
    other.m_object = nullptr;
}

Node& Node::operator=(Node&& other) noexcept {
    // The old reference moves into `other` and is released when `other` is destroyed.
    std::swap(m_object, other.m_object);
    return *this;
}

std::string Node::name() const {
    GError* error = nullptr;
    // Without an object no bus call is made and the result is empty.
    std::string out = m_object ? take(atspi_accessible_get_name(m_object, &error)) : "";
    clear_error(error);
    return out;
}

std::string Node::role() const {
    GError* error = nullptr;
    std::string out = m_object ? take(atspi_accessible_get_role_name(m_object, &error)) : "";
    clear_error(error);
    return out;
}

std::string Node::description() const {
    GError* error = nullptr;
    std::string out = m_object ? take(atspi_accessible_get_description(m_object, &error)) : "";
    clear_error(error);
    return out;
}

bool Node::has_text() const {
    AtspiText* text = m_object ? atspi_accessible_get_text_iface(m_object) : nullptr;
    if (!text)
        return false;
    g_object_unref(text);
    return true;
}

std::string Node::text() const {
    AtspiText* text = m_object ? atspi_accessible_get_text_iface(m_object) : nullptr;
    if (!text)
        return {};
    GError* error = nullptr;
    // The character count's error is cleared before the text call reuses `error`; a count of zero
    // or less, as on failure, gives an empty string without asking for the text.
    const gint count = atspi_text_get_character_count(text, &error);
    clear_error(error);
    std::string out = count > 0 ? take(atspi_text_get_text(text, 0, count, &error)) : "";
    clear_error(error);
    g_object_unref(text);
    return out;
}

bool Node::has_state(AtspiStateType state) const {
    if (!m_object)
        return false;
    // The state set may be null; it is released only when it was returned.
    AtspiStateSet* set = atspi_accessible_get_state_set(m_object);
    const bool has = set && atspi_state_set_contains(set, state);
    if (set)
        g_object_unref(set);
    return has;
}

std::vector<Node> Node::children() const {
    std::vector<Node> out;
    if (!m_object)
        return out;
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(m_object, &error);
    clear_error(error);
    for (gint i = 0; i < count; ++i) {
        // Each child comes with a reference that the Node adopts; a child that fails to arrive is
        // skipped, so the result can be shorter than `count`.
        AtspiAccessible* child = atspi_accessible_get_child_at_index(m_object, i, &error);
        clear_error(error);
        if (child)
            out.emplace_back(child);
    }
    return out;
}

bool Node::act(const std::string& action) const {
    AtspiAction* actions = m_object ? atspi_accessible_get_action_iface(m_object) : nullptr;
    if (!actions)
        return false;
    GError* error = nullptr;
    bool done = false;
    const gint count = atspi_action_get_n_actions(actions, &error);
    clear_error(error);
    // The loop stops at the first action with the given name that succeeds; if it fails, later
    // actions with the same name are still tried.
    for (gint i = 0; i < count && !done; ++i) {
        if (take(atspi_action_get_action_name(actions, i, &error)) == action) {
            clear_error(error);
            done = atspi_action_do_action(actions, i, &error);
        }
        clear_error(error);
    }
    g_object_unref(actions);
    return done;
}

bool Node::focus() const {
    AtspiComponent* component = m_object ? atspi_accessible_get_component_iface(m_object) : nullptr;
    if (!component)
        return false;
    GError* error = nullptr;
    const bool done = atspi_component_grab_focus(component, &error);
    clear_error(error);
    g_object_unref(component);
    return done;
}

Node Node::find(const std::function<bool(const Node&)>& match) const {
    // Depth first: each child is tested before its own subtree, so for two matches at different
    // depths the one reached first in tree order wins; every level fetches its children again over
    // the bus.
    for (const Node& child : children()) {
        if (match(child))
            return child;
        if (Node below = child.find(match))
            return below;
    }
    return {};
}

Node Node::find(const std::string& role, const std::string& name) const {
    return find([&](const Node& n) { return n.role() == role && n.name() == name; });
}

namespace {
const char* const listened[] = {
    "object:property-change:accessible-name",
    "object:text-changed",
    "object:state-changed",
    "object:selection-changed",
    "object:active-descendant-changed",
    "object:value-changed",
    "focus:",
};
} // namespace

EventLog::EventLog() {
    // The listener gets `this` as its data, so the log must stay at one address while registered,
    // which is why copying is deleted.
    m_listener = atspi_event_listener_new(&EventLog::on_event, this, nullptr);
    for (const char* type : listened) {
        GError* error = nullptr;
        atspi_event_listener_register(m_listener, type, &error);
        clear_error(error);
    }
}

EventLog::~EventLog() {
    for (const char* type : listened) {
        GError* error = nullptr;
        atspi_event_listener_deregister(m_listener, type, &error);
        clear_error(error);
    }
    g_object_unref(m_listener);
}

void EventLog::on_event(AtspiEvent* event, void* self) {
    Event e;
    e.type = event->type ? event->type : "";
    e.detail1 = event->detail1;
    e.detail2 = event->detail2;
    if (event->source) {
        // A reference is added because the Node releases one when it goes out of scope, while the
        // event still holds its own source.
        const Node source(static_cast<AtspiAccessible*>(g_object_ref(event->source)));
        e.source_name = source.name();
        e.source_role = source.role();
    }
    if (G_VALUE_TYPE(&event->any_data) == G_TYPE_STRING) {
        const gchar* s = g_value_get_string(&event->any_data);
        e.payload = s ? s : "";
    }
    // Read once per process, on the first event.
    static const bool verbose = g_getenv("KIV_A11Y_VERBOSE") != nullptr;
    if (verbose)
        std::printf("     event %s from %s \"%s\": \"%s\" (%d, %d)\n", e.type.c_str(),
                    e.source_role.c_str(), e.source_name.c_str(), e.payload.c_str(), e.detail1,
                    e.detail2);
    static_cast<EventLog*>(self)->m_events.push_back(std::move(e));
    // Everything needed has been copied out, so the event is freed here and no pointer into it is
    // kept.
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

const Event* EventLog::wait_for(std::size_t from, const std::function<bool(const Event&)>& match,
                                std::chrono::milliseconds timeout) {
    const Event* found = nullptr;
    wait_until(
        [&] {
            for (std::size_t i = from; i < m_events.size(); ++i)
                if (match(m_events[i])) {
                    // The pointer points into the vector: the next event pushed can reallocate it,
                    // so it holds only until the main loop runs again.
                    found = &m_events[i];
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A condition already true returns at once; the deadline is checked before each round, so a
    // zero timeout still tests `done` once.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Deliver what has come; then give the program time to send more.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        // Checked right after delivery so a satisfied wait does not sleep the extra 10 ms.
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

Node find_application(const std::string& name, std::chrono::milliseconds timeout) {
    Node found;
    wait_until(
        [&] {
            // The desktop is read afresh on every poll because the application registers after it
            // starts; requiring a frame waits until its window exists too.
            const Node desktop(atspi_get_desktop(0));
            for (const Node& app : desktop.children())
                if (app.name() == name &&
                    app.find([](const Node& n) { return n.role() == "frame"; })) {
                    found = app;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

bool press_key(unsigned keysym) {
    GError* error = nullptr;
    const bool done =
        atspi_generate_keyboard_event(static_cast<glong>(keysym), nullptr, ATSPI_KEY_SYM, &error);
    clear_error(error);
    return done;
}

} // namespace kiv::a11y
