/*
 * Gathers what a live status label says in one turn of the event loop: its new caption, then the
 * notices that fired. The constructor listens to the label's caption and to each notice's control,
 * and the first change of a turn calls wake. take() builds the utterance, reads enabled state and
 * box text only at that point, and then resets the turn. Each text box's last text and note are
 * kept across turns.
 */
#include "toolkit/live_status.h"

#include <algorithm>
#include <string_view>

namespace kiv::toolkit {
namespace {

bool ends_a_sentence(const std::string& s) {
    return !s.empty() && std::string_view(".!?:;").find(s.back()) != std::string_view::npos;
}

void append_sentence(std::string& out, const std::string& sentence) {
    if (sentence.empty())
        return;
    if (!out.empty())
        out += ends_a_sentence(out) ? " " : ". ";
    out += sentence;
}

} // namespace

std::string spoken_lines(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    // The <= makes the text after the last newline count as a line too; start goes past the end
    // once that line is done.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        const auto first = line.find_first_not_of(" \t\r");
        const auto last = line.find_last_not_of(" \t\r");
        if (first != std::string::npos)
            append_sentence(out, line.substr(first, last - first + 1));
        start = end + 1;
    }
    return out;
}

LiveStatus::LiveStatus(Label& label, std::function<void()> wake)
    : m_label(&label), m_wake(std::move(wake)) {
    m_connections.listen(label.changed, [this](Property p) {
        if (p != Property::Text)
            return;
        // wake runs only when nothing has been gathered yet this turn.
        const bool first = !m_caption_changed && m_fired.empty();
        m_caption_changed = true;
        if (first)
            m_wake();
    });
    for (const Label::Notice& notice : label.notices()) {
        // A notice with words watches Enabled; a notice without words watches its text box's Text.
        const Property watched = notice.words.empty() ? Property::Text : Property::Enabled;
        m_connections.listen(notice.control->changed, [this, &notice, watched](Property p) {
            if (p == watched)
                add(notice);
        });
    }
}

void LiveStatus::add(const Label::Notice& notice) {
    // A notice that fires twice in one turn is kept only once, at its first place.
    for (const Label::Notice* fired : m_fired)
        if (fired == &notice)
            return;
    const bool first = !m_caption_changed && m_fired.empty();
    m_fired.push_back(&notice);
    if (first)
        m_wake();
}

void LiveStatus::tell_box(std::string& out, const TextBox& box) {
    auto told =
        std::find_if(m_told.begin(), m_told.end(), [&box](const Told& t) { return t.box == &box; });
    if (told == m_told.end())
        told = m_told.insert(m_told.end(), Told{&box, {}, {}});
    // A note is said once, when it comes; the text above it is said again
    // whenever it is written, unless only the note came.
    const bool new_note = !box.note().empty() && box.note() != told->note;
    // The text is said when no new note came, or when it changed as well.
    if (!new_note || box.written() != told->written)
        append_sentence(out, spoken_lines(box.written()));
    if (new_note)
        append_sentence(out, spoken_lines(box.note()));
    told->written = box.written();
    told->note = box.note();
}

std::string LiveStatus::take() {
    std::string out;
    if (m_caption_changed)
        append_sentence(out, m_label->caption());
    for (const Label::Notice* notice : m_fired) {
        if (!notice->words.empty()) {
            // Enabled is checked now, so a control that was enabled and then disabled in the same
            // turn says nothing.
            if (notice->control->enabled())
                append_sentence(out, notice->words);
        } else if (const auto* box = dynamic_cast<const TextBox*>(notice->control)) {
            tell_box(out, *box);
        }
    }
    m_caption_changed = false;
    m_fired.clear();
    return out;
}

} // namespace kiv::toolkit
