#pragma once
// Where a path really leads: every symbolic link, junction and "..", on
// every part of the way, followed to the file or folder itself.

#include <filesystem>
#include <optional>

namespace kiv::platform {

// The path of what path leads to, absolute, with no link left on it
// (realpath on Linux, GetFinalPathNameByHandleW on Windows); empty when it
// leads nowhere or cannot be opened. Two results compare part by part: the
// same spelling of a folder on both sides.
std::optional<std::filesystem::path> final_path(const std::filesystem::path& path);

} // namespace kiv::platform
