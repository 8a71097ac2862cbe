#pragma once

// What a screen reader reads of an option button that shows no caption of
// its own (its caption is a label beside it).

#include "frontends/win32/accessible_answers.h"

#include <string>

namespace kiv::toolkit::win32 {

// Answers WM_GETOBJECT for the button's client object from now on: the
// standard object of the BUTTON class, named `name`, with the role of an
// option button and its check mark in the state. The standard object would
// take the name from the window text, which a radio button also draws; Wine's
// gives it neither the role nor the check mark.
void name_option_button(HWND button, const std::wstring& name);

} // namespace kiv::toolkit::win32
