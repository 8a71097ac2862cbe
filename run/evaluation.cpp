// "Оцени": the grade and the review state.
#include "content/numbers.h"
#include "run/kiv.h"
#include "run/partners.h"

#include <cmath>

namespace kiv::run {

using content::decimal;
using content::read_number;
using content::to_int;

void Kiv::Evaluate_Test() {
    Correct_Count = 0;
    const double n = read_number(Nastroiki.text(0));
    for (int i = 0; i < Slowo[2].count(); ++i)
        if (is_right_line(m_content, to_int(read_number(dum_N[2].text(i))),
                          to_int(read_number(dum_N[3].text(i)))))
            ++Correct_Count;
    // Halves go to the even neighbour: 12.5 gives 12, 37.5 gives 38. A
    // content without combinations has nothing to grade and gets 0.
    const long grade =
        n > 0 ? std::lround(std::nearbyint(static_cast<double>(Correct_Count) * 100.0 / n)) : 0;

    Uprawl[0].set_enabled(false);
    Uprawl[1].set_enabled(false);
    Ndapis.set_caption("Верни: " + decimal(grade) + "%");
    if (Slowo[2].count() >= 1)
        Slowo[2].set_selected(0);
    // Called even when the selection above already ran it, so that the review
    // state never depends on whether line 0 was selected before.
    Slowo_Click(2);
    Prowerka[1].set_visible(true);
}

} // namespace kiv::run
