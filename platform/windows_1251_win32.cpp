#include "platform/windows_1251.h"

#include <climits>
#include <windows.h>

namespace kiv::platform {

std::optional<std::string> utf8_from_windows_1251(std::string_view bytes) {
    // 0x98 is no character of 1251, whatever a table makes of it.
    if (bytes.find('\x98') != std::string_view::npos || bytes.size() > INT_MAX / 3)
        return std::nullopt;
    if (bytes.empty())
        return std::string();
    const auto size = static_cast<int>(bytes.size());
    // One UTF-16 unit a byte, and at most three UTF-8 bytes a unit.
    std::wstring wide(bytes.size(), L'\0');
    const int units =
        MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), size);
    if (units <= 0)
        return std::nullopt;
    std::string out(static_cast<std::size_t>(units) * 3, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, out.data(),
                                           static_cast<int>(out.size()), nullptr, nullptr);
    if (length <= 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

} // namespace kiv::platform
