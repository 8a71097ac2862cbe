#pragma once

#include "content/test_content.h"

#include <string>

namespace kiv::run {

// Which right phrase belongs to a left phrase. The one rule that grading, the
// "ДА"/"НЕ" indicator and the explanations share: left item k (k up to the
// number of correct combinations) belongs to the text of right item k, and an
// answer line is right when its right phrase reads the same as that text. A
// test may offer one answer to several left phrases by repeating its text on
// the right; where every right phrase differs, as in the built-in test, a
// line is right exactly when its two ids are equal.

// The text of left item's partner; empty for an item without one.
const std::string& partner_of(const content::TestContent& content, int left_item);

// Whether the answer line made of left item and right item is right.
bool is_right_line(const content::TestContent& content, int left_item, int right_item);

} // namespace kiv::run
