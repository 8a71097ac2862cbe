#pragma once

#include "content/content.h"

namespace kiv::bench {

// A content of n left and n right phrases, all different, made of Bulgarian
// words in a scrambled order so that sorting has real work to do.
content::TestContent generated_content(int n);

} // namespace kiv::bench
