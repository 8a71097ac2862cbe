/*
 * Wraps each handler of a window's controls, menu items and close box in a Counted. Counted raises
 * one count before it calls the real handler, and every wrapper made by the same spy shares that
 * count. start_event sets the count back to zero and names the event. When one event runs more
 * than run_cap handlers, the wrapper prints a message naming the last handler, gives the message
 * to on_runaway, and aborts if that returns. A handler already wrapped is skipped, so watch can be
 * called again on a window whose controls may be new.
 */
#include "support/handler_spy.h"

#include "toolkit/button.h"
#include "toolkit/list_box.h"
#include "toolkit/option_button.h"
#include "toolkit/picture_box.h"
#include "toolkit/slider.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kiv::testing {

// Held through a shared_ptr, so every Counted wrapper keeps it alive and sees the same count, even
// a handler that outlives the spy.
struct HandlerSpy::State {
    Runaway on_runaway;
    int runs = 0;
    std::string event;
};

namespace {

// A handler with its count in front; its type tells a counted handler from
// one not yet counted.
struct Counted {
    std::shared_ptr<HandlerSpy::State> state;
    std::string name;
    std::function<void()> handler;

    void operator()() const {
        // The count rises before the check, so the run that makes it run_cap + 1 is the one
        // stopped, and its handler is never called.
        if (++state->runs > HandlerSpy::run_cap) {
            const std::string message =
                "handlers ran more than " + std::to_string(HandlerSpy::run_cap) +
                " times within one event (" + state->event + "), the last that of " + name +
                ": an echo between controls that does not stop";
            std::fprintf(stderr, "%s\n", message.c_str());
            state->on_runaway(message);
            // Reached only if on_runaway returns; a throwing on_runaway leaves before this.
            std::abort();
        }
        handler();
    }
};

void count(const std::shared_ptr<HandlerSpy::State>& state, const std::string& name,
           std::function<void()>& handler) {
    // An empty handler stays empty, so a control without one still tests false, as pressable
    // relies on for picture boxes. A handler already wrapped is not wrapped twice, which would
    // count each of its runs twice.
    if (!handler || handler.target<Counted>() != nullptr)
        return;
    handler = Counted{state, name, std::move(handler)};
}

} // namespace

HandlerSpy::HandlerSpy(Runaway on_runaway) : m_state(std::make_shared<State>()) {
    m_state->on_runaway = std::move(on_runaway);
}

void HandlerSpy::watch(toolkit::Window& window) {
    for (toolkit::Control* control : window.controls()) {
        switch (control->kind()) {
        case toolkit::ControlKind::ListBox:
            count(m_state, control->name(), static_cast<toolkit::ListBox*>(control)->on_click);
            break;
        case toolkit::ControlKind::Button:
            count(m_state, control->name(), static_cast<toolkit::Button*>(control)->on_click);
            break;
        case toolkit::ControlKind::PictureBox:
            count(m_state, control->name(), static_cast<toolkit::PictureBox*>(control)->on_click);
            break;
        case toolkit::ControlKind::OptionButton:
            count(m_state, control->name(), static_cast<toolkit::OptionButton*>(control)->on_click);
            break;
        case toolkit::ControlKind::Slider:
            count(m_state, control->name(), static_cast<toolkit::Slider*>(control)->on_scroll);
            break;
        case toolkit::ControlKind::TextBox:
        case toolkit::ControlKind::Label:
            break;
        }
    }
    for (toolkit::MenuItem* item : window.menu())
        count(m_state, item->name(), item->on_click);
    // The close box has no control name of its own, so its message names the window.
    count(m_state, window.name() + " close box", window.on_close_box);
}

void HandlerSpy::start_event(const std::string& what) {
    m_state->runs = 0;
    m_state->event = what;
}

int HandlerSpy::runs() const {
    return m_state->runs;
}

} // namespace kiv::testing
