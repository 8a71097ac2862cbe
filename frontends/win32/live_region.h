#pragma once
// Private to the views: how a live status label reaches a screen reader.
#include "frontends/win32/native.h"

#include <string>

namespace kiv::toolkit::win32 {

// Marks the label a polite live region (its LiveSetting), for the screen
// readers that follow live regions of Win32 controls.
void make_live_region(HWND label);

// Has a screen reader speak `text` now: through UI Automation's notification
// event (Windows 10 1709 and later, looked up at run time), raised on the
// label; where Windows has none, as a change of the label's live region,
// which a reader presents by reading the label.
void announce(HWND label, const std::wstring& text);

} // namespace kiv::toolkit::win32
