#pragma once

// What a screen reader reads of a control whose standard accessible object
// (the one oleacc makes for its window class) says too little or the wrong
// thing: the control answers some questions itself, the standard object the
// rest.

#include "frontends/win32/native.h"

#include <functional>
#include <optional>
#include <string>

namespace kiv::toolkit::win32 {

// The interface id of IAccessible, {618736E0-3C3D-11CF-810C-00AA00389B71}.
extern const IID kAccessibleIid;

// Each answers for the control itself (CHILDID_SELF) or one of its children
// (a list's row n is child n + 1); none, or an empty answer, leaves the
// standard object's.
struct AccessibleAnswers {
    std::function<std::optional<std::wstring>(long child)> name;
    std::function<std::optional<long>(long child)> role;
    // The state to tell, given the standard object's (0 when it has none).
    std::function<long(long child, long standard)> state;
};

// Answers WM_GETOBJECT for the control's client object from now on, for as
// long as the window lives; the answers live as long.
void answer_accessible(HWND control, AccessibleAnswers answers);

} // namespace kiv::toolkit::win32
