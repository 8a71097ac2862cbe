#pragma once
// Whether two paths name one file, by the file's identity rather than by its
// name: a hard link, a symbolic link or another spelling of a path is the
// same file.

#include <filesystem>

namespace kiv::platform {

// True when both exist and are one file (links followed): the same device and
// inode, or the same volume and file index on Windows.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace kiv::platform
