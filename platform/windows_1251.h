#pragma once
// Text saved in the Windows Cyrillic code page (1251), as spreadsheets of old
// and Notepad in a Bulgarian Windows save it, turned into UTF-8 by the
// platform's own table: ICU on Linux, MultiByteToWideChar on Windows.

#include <optional>
#include <string>
#include <string_view>

namespace kiv::platform {

// The UTF-8 text of bytes in code page 1251; nothing when a byte has no
// character there (0x98) or the platform cannot convert them.
std::optional<std::string> utf8_from_windows_1251(std::string_view bytes);

} // namespace kiv::platform
