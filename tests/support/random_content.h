#pragma once

#include "content/content.h"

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

// A content of a random shape, as above. Most have 1 to 6 phrases a side, so
// that a learner answers and evaluates one within a few events and reaches
// every boundary of the rules (four right phrases let the lines meet three
// times the right phrases left exactly); some have 8 combinations, where a
// grade can fall on a half (12.5, 37.5); the rest up to `largest` a side.
content::TestContent random_shaped_content(Rng& rng, int largest);

} // namespace kiv::testing
