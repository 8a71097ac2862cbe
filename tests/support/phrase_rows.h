#pragma once

#include "run/kiv.h"

namespace kiv::testing {

// Row of Slowo[side] (0 left, 1 right) whose phrase has the given id, -1 if
// the phrase is not offered.
int row_of(const run::Kiv& kiv, int side, int id);

} // namespace kiv::testing
