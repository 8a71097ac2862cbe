#include "platform/final_path.h"
#include "platform/long_path_win32.h"

#include <string>
#include <windows.h>

namespace kiv::platform {

std::optional<std::filesystem::path> final_path(const std::filesystem::path& path) {
    // Opened with links followed (no FILE_FLAG_OPEN_REPARSE_POINT), folders
    // too (FILE_FLAG_BACKUP_SEMANTICS), with no access asked for.
    const HANDLE file = CreateFileW(long_path(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= name.size()) {
        name.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    CloseHandle(file);
    if (length == 0 || length >= name.size())
        return std::nullopt;
    name.resize(length);
    // The plain spelling, which every file function of the C library reads:
    // \\?\C:\x is C:\x, \\?\UNC\server\x is \\server\x.
    if (name.starts_with(LR"(\\?\UNC\)"))
        name.replace(0, 8, LR"(\\)");
    else if (name.starts_with(LR"(\\?\)") && name.size() >= 6 && name[5] == L':')
        name.erase(0, 4);
    return std::filesystem::path(name);
}

} // namespace kiv::platform
