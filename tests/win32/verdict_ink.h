#pragma once

// The verdict box's word as the learner sees it: every column of its ink
// painted, none cut off where the edit control stops drawing, and the word in
// the middle of the box.
#include "e2e_support.h"

#include <windows.h>

namespace kiv::e2e {

// In review: a right line and a wrong line selected in turn, "ДА" and "НЕ"
// read from the screen, at 96, 120 and 144 dpi. The window is back at its
// own DPI and place afterwards.
void verdict_words_whole(Driver& ui, HWND window, HWND lines, HWND verdict);

} // namespace kiv::e2e
