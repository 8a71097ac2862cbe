// The learner's answers as a value for the record of the attempt.
#include "content/numbers.h"
#include "run/kiv.h"

namespace kiv::run {

using content::read_number;
using content::to_int;

namespace {

// The phrase of an item id as the content holds it; an id the lists never
// gave out has no phrase.
std::string phrase_of(const content::TextList& phrases, const std::string& id) {
    const int item = to_int(read_number(id));
    return item >= 1 && item <= phrases.count() ? phrases.text(item - 1) : std::string();
}

} // namespace

results::Attempt Kiv::attempt() const {
    results::Attempt a;
    a.finished = m_graded;
    a.shown = m_shown_at;
    a.ended = std::chrono::system_clock::now();
    a.lines.reserve(static_cast<std::size_t>(Slowo[2].count()));
    for (int i = 0; i < Slowo[2].count(); ++i)
        a.lines.push_back({phrase_of(m_content.Danni[0], dum_N[2].text(i)),
                           phrase_of(m_content.Danni[1], dum_N[3].text(i))});
    return a;
}

} // namespace kiv::run
