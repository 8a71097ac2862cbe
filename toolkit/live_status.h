#pragma once

#include "toolkit/label.h"
#include "toolkit/signal.h"

#include <functional>
#include <string>
#include <vector>

namespace kiv::toolkit {

// What a live status label has to say after one turn of the event loop: its
// new caption, then each notice in the order it came. One press of a button
// may change the caption and enable another button; a screen reader that
// speaks each change on its own cuts the first off with the second, so the
// front end speaks them as one utterance once the turn is over.
class LiveStatus {
public:
    // `wake` is called at the first change of a turn; the front end then
    // calls take() when the turn is over.
    LiveStatus(Label& label, std::function<void()> wake);

    // The utterance gathered since the last take(), empty if nothing changed.
    [[nodiscard]] std::string take();

private:
    void add(const Label::Notice& notice);
    void tell_box(std::string& out, const TextBox& box);

    Label* m_label;
    std::function<void()> m_wake;
    bool m_caption_changed = false;
    // The notices that fired this turn, in order, each once; what they say
    // is read when the turn is over, so that a button enabled and disabled
    // again by the same press says nothing.
    std::vector<const Label::Notice*> m_fired;
    // What each text box said last, so that its note is said only once.
    struct Told {
        const TextBox* box;
        std::string written;
        std::string note;
    };
    std::vector<Told> m_told;
    Connections m_connections;
};

// A text as one spoken sentence: its non-empty lines, each ending in a full
// stop unless it ends in punctuation already.
[[nodiscard]] std::string spoken_lines(const std::string& text);

} // namespace kiv::toolkit
