#pragma once

// Counts the handler runs of one learner's event. The lists of a window echo
// their selections to each other; an echo that does not stop would run until
// the stack gives out or the test's time does. The spy stops it after a few
// runs with a message that names the handler.
#include "toolkit/window.h"

#include <functional>
#include <memory>
#include <string>

namespace kiv::testing {

class HandlerSpy {
public:
    // Far more than any event of the window runs (an evaluation runs about
    // ten handlers), far less than an echo without end.
    static constexpr int run_cap = 100;

    // Told the message when an event runs more than run_cap handlers. It must
    // not return (throw, or end the program); if it does, the program ends.
    using Runaway = std::function<void(const std::string& message)>;

    explicit HandlerSpy(Runaway on_runaway);

    // Counts every handler of the window's controls, menu and close box from
    // now on; handlers counted already are left alone, so it can be called
    // again for a window that may be new.
    void watch(toolkit::Window& window);
    // A new learner's event: the count starts again.
    void start_event(const std::string& what);
    // Handler runs since the event started.
    [[nodiscard]] int runs() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace kiv::testing
