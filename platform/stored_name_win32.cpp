/*
 * Asks FindFirstFileW for the entry at the path and returns the spelling its folder keeps, so
 * bulgaria.png can come back as BULGARIA.PNG.
 */
#include "platform/long_path_win32.h"
#include "platform/stored_name.h"

#include <windows.h>

namespace kiv::platform {

std::optional<std::filesystem::path> stored_name(const std::filesystem::path& path) {
    // FindFirstFileW reads wildcards, which no stored name holds.
    if (path.filename().wstring().find_first_of(L"*?") != std::wstring::npos)
        return std::nullopt;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(long_path(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FindClose(search);
    return std::filesystem::path(found.cFileName);
}

} // namespace kiv::platform
