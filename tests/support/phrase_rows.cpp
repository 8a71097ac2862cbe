/*
 * Finds a phrase's row by comparing each row text of dum_N[side] with the id written in decimal.
 */
#include "support/phrase_rows.h"

#include "content/numbers.h"

namespace kiv::testing {

int row_of(const run::Kiv& kiv, int side, int id) {
    const auto& ids = kiv.dum_N[static_cast<std::size_t>(side)];
    for (int i = 0; i < ids.count(); ++i)
        if (ids.text(i) == content::decimal(id))
            return i;
    return -1;
}

} // namespace kiv::testing
