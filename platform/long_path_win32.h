#pragma once
// Windows's file functions refuse a path of MAX_PATH (260) characters or more
// unless it is written in its extended form, and a school's share is often
// deep: \\server\share\teacher\year\subject\class\results, with a record's
// name and a temporary name after it. Windows only.

#include <filesystem>
#include <string>

namespace kiv::platform {

// The path as Windows's file functions take it at any length: a short path
// as it is, a long one made whole (GetFullPathNameW: relative parts, "..",
// forward slashes) and written \\?\C:\... or \\?\UNC\server\share\....
// A path already in the \\?\ form is given back with "/" turned to "\",
// which that form would take as part of a name; a \\.\ device as it is.
std::wstring long_path(const std::filesystem::path& path);

} // namespace kiv::platform
