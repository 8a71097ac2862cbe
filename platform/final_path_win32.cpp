#include "platform/final_path.h"
#include "platform/long_path_win32.h"

#include <string>
#include <windows.h>

namespace kiv::platform {
namespace {

// The path within its volume, links followed (FileNameInfo: \dir\file on a
// drive, \server\share\dir\file on a share), under the drive of the path as
// given. Wine's GetFinalPathNameByHandleW answers ERROR_MORE_DATA to every
// path past MAX_PATH whatever the room, and this is how such a path is still
// made final there; Windows itself never needs it.
std::wstring within_volume(HANDLE file, const std::wstring& given_whole) {
    std::wstring buffer(sizeof(FILE_NAME_INFO) / sizeof(wchar_t) + 32768, L'\0');
    if (!GetFileInformationByHandleEx(file, FileNameInfo, buffer.data(),
                                      static_cast<DWORD>(buffer.size() * sizeof(wchar_t))))
        return {};
    const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
    const std::wstring tail(info->FileName, info->FileNameLength / sizeof(wchar_t));
    std::wstring whole = given_whole;
    if (whole.starts_with(LR"(\\?\UNC\)"))
        return L"\\" + tail;
    if (whole.starts_with(LR"(\\?\)"))
        whole.erase(0, 4);
    if (whole.starts_with(LR"(\\)"))
        return L"\\" + tail;
    if (whole.size() >= 2 && whole[1] == L':')
        return whole.substr(0, 2) + tail;
    return {};
}

} // namespace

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
    // Windows gives the size it needs; Wine gives 0 and ERROR_MORE_DATA, and
    // then the longest path there is (32767 characters) is room enough.
    const bool short_of_room =
        length >= name.size() || (length == 0 && GetLastError() == ERROR_MORE_DATA);
    if (short_of_room) {
        name.resize(length >= name.size() ? length + 1 : 32768);
        length = GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0 && GetLastError() == ERROR_MORE_DATA) {
            name = within_volume(file, long_path(path));
            length = static_cast<DWORD>(name.size());
            name.resize(name.size() + 1);
        }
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
