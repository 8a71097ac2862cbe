// The learner's answers as a value for the record of the attempt.
#include "content/numbers.h"
#include "run/kiv.h"

namespace kiv::run {

using content::read_number;
using content::to_int;

namespace {

// The item of an id as the lists gave it out, 0 for one they never did.
int item_of(const content::TextList& phrases, const std::string& id) {
    const int item = to_int(read_number(id));
    return item >= 1 && item <= phrases.count() ? item : 0;
}

std::string phrase_of(const content::TextList& phrases, int item) {
    return item >= 1 ? phrases.text(item - 1) : std::string();
}

} // namespace

results::Attempt Kiv::attempt() const {
    results::Attempt a;
    a.finished = m_graded;
    a.shown = m_shown_at;
    a.ended = std::chrono::system_clock::now();
    a.lines.reserve(static_cast<std::size_t>(Slowo[2].count()));
    for (int i = 0; i < Slowo[2].count(); ++i) {
        const int left = item_of(m_content.Danni[0], dum_N[2].text(i));
        const int right = item_of(m_content.Danni[1], dum_N[3].text(i));
        a.lines.push_back({phrase_of(m_content.Danni[0], left),
                           phrase_of(m_content.Danni[1], right), left, right});
    }
    return a;
}

} // namespace kiv::run
