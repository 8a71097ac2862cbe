#include "platform/long_path_win32.h"
#include "platform/same_file.h"

#include <windows.h>

namespace kiv::platform {
namespace {

// The volume and the file's index on it; false when the file cannot be
// opened even to read its attributes.
bool identity(const std::filesystem::path& path, BY_HANDLE_FILE_INFORMATION& info) {
    // No access asked for: a file open elsewhere, or a folder, still answers.
    const HANDLE file = CreateFileW(long_path(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

} // namespace

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return identity(a, first) && identity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

} // namespace kiv::platform
