#pragma once

// What a screen reader reads of an option button that shows no caption of
// its own (its caption is a label beside it).

#include "toolkit/win32/native.h"

#include <string>

namespace kiv::toolkit::win32 {

// The interface id of IAccessible, {618736E0-3C3D-11CF-810C-00AA00389B71}.
extern const IID kAccessibleIid;

// Answers WM_GETOBJECT for the button's client object from now on: the
// standard object of the BUTTON class, named `name`, with the role of an
// option button and its check mark in the state. The standard object would
// take the name from the window text, which a radio button also draws; Wine's
// gives it neither the role nor the check mark.
void name_option_button(HWND button, const std::wstring& name);

} // namespace kiv::toolkit::win32
