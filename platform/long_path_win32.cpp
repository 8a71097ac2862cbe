#include "platform/long_path_win32.h"

#include <algorithm>
#include <windows.h>

namespace kiv::platform {
namespace {

// Of a whole path that is in no extended or device form yet.
std::wstring extended_form(const std::wstring& whole) {
    if (whole.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + whole.substr(2);
    if (whole.size() >= 3 && whole[1] == L':' && whole[2] == L'\\')
        return LR"(\\?\)" + whole;
    return whole; // nothing Windows would take in the extended form
}

} // namespace

std::wstring long_path(const std::filesystem::path& path) {
    const std::wstring& given = path.native();
    if (given.starts_with(LR"(\\.\)"))
        return given;
    // The extended form takes "/" as part of a name, and no name holds one:
    // a relative path joined to it (a picture's "folder/name.png") has its
    // separators turned.
    if (given.starts_with(LR"(\\?\)")) {
        std::wstring turned = given;
        std::replace(turned.begin(), turned.end(), L'/', L'\\');
        return turned;
    }
    // Whole first: a short relative path in a deep working folder is long.
    const DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return given;
    std::wstring whole(size, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), size, whole.data(), nullptr);
    if (length == 0 || length >= size)
        return given;
    whole.resize(length);
    // A short path keeps the plain form and its usual reading (a trailing dot
    // or space dropped, as everywhere else in Windows). A folder's limit is
    // 12 characters below MAX_PATH, to leave room for an 8.3 name in it.
    if (whole.size() < MAX_PATH - 12)
        return given.size() < MAX_PATH - 12 ? given : whole;
    return extended_form(whole);
}

} // namespace kiv::platform
