/*
 * Answers file_facts.h with Win32 calls, each path first passed through long_path so that a depth
 * past MAX_PATH does not matter. file_facts opens a handle and asks it, folder_entries walks a
 * FindFirstFileExW search, and the rest map GetLastError values onto the header's outcomes, with
 * system_words giving the text of an unexpected failure.
 */
#include "platform/file_facts.h"
#include "platform/long_path_win32.h"
#include "platform/system_words_win32.h"

#include <windows.h>

namespace kiv::platform {
namespace {

// Errors meaning nothing is at the name: a malformed name or an unreachable share counts as
// missing, not unreadable.
bool is_missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

} // namespace

FileFacts file_facts(const std::filesystem::path& path) {
    // Opened with no access asked for, links followed, folders too (backup
    // semantics): what the name leads to is looked at, and a pipe is not
    // waited on.
    const HANDLE file = CreateFileW(long_path(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {is_missing(GetLastError()) ? FileKind::Missing : FileKind::Unreadable};
    FileFacts facts{FileKind::Other};
    BY_HANDLE_FILE_INFORMATION info{};
    // Pipes and devices are not disk files and stay Other; a file's 64-bit size is built from two
    // 32-bit halves, the high one shifted by 32.
    if (GetFileType(file) != FILE_TYPE_DISK)
        facts.kind = FileKind::Other;
    else if (!GetFileInformationByHandle(file, &info))
        facts.kind = FileKind::Unreadable;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        facts.kind = FileKind::Folder;
    else
        facts = {FileKind::File,
                 (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow};
    CloseHandle(file);
    return facts;
}

std::optional<std::vector<std::filesystem::path>>
folder_entries(const std::filesystem::path& folder, std::size_t most) {
    // An empty path would list the root of the current drive.
    std::wstring pattern = long_path(folder.empty() ? std::filesystem::path(L".") : folder);
    if (pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    std::vector<std::filesystem::path> names;
    if (search == INVALID_HANDLE_VALUE) {
        // An empty listing rather than a failure; any other error means the folder cannot be read.
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return names; // a root with nothing in it
        return std::nullopt;
    }
    bool whole = true;
    for (;;) {
        const std::wstring_view name = found.cFileName;
        // The first entry is already in found from FindFirstFileExW, so each name is taken before
        // FindNextFileW is called.
        if (name != L"." && name != L"..")
            names.emplace_back(name);
        if (names.size() > most)
            break;
        if (!FindNextFileW(search, &found)) {
            // Only ERROR_NO_MORE_FILES is a clean end; another failure throws the partial list
            // away.
            whole = GetLastError() == ERROR_NO_MORE_FILES;
            break;
        }
    }
    FindClose(search);
    if (!whole)
        return std::nullopt;
    return names;
}

MadeFolder make_new_folder(const std::filesystem::path& path, std::string& detail) {
    if (CreateDirectoryW(long_path(path).c_str(), nullptr))
        return MadeFolder::Made;
    const DWORD error = GetLastError();
    switch (error) {
    // Either code means the name is taken, whatever stands there.
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return MadeFolder::Taken;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return MadeFolder::NoParent;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return MadeFolder::Denied;
    default:
        detail = system_words(error);
        return MadeFolder::Failed;
    }
}

bool remove_file(const std::filesystem::path& path) {
    return DeleteFileW(long_path(path).c_str());
}

bool remove_empty_folder(const std::filesystem::path& path) {
    return RemoveDirectoryW(long_path(path).c_str());
}

} // namespace kiv::platform
