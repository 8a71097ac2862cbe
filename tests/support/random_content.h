#pragma once

#include "content/test_content.h"

#include <random>

namespace kiv::testing {

using Rng = std::mt19937;

int uniform(Rng& rng, int lo, int hi);

// A whole number from the environment, or the fallback when it is not set:
// how many events a randomized run makes, and its seed.
long env_number(const char* name, long fallback);

// A valid content of `left` and `right` made-up phrases with explanation and
// picture flags of every kind (none, set, negative, not a number, missing)
// and pictures of random sizes in about a quarter of the slots.
content::TestContent random_content(Rng& rng, int left, int right);

} // namespace kiv::testing
