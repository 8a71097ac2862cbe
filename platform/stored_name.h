#pragma once
// The name a folder keeps for one of its entries. Windows finds a file by its
// name in any letter case, Linux only by the name as stored, so a test that
// names "bulgaria.png" for BULGARIA.PNG would open on one and not on the
// other unless the name written is compared with the name stored.

#include <filesystem>
#include <optional>

namespace kiv::platform {

// The last part of `path` as its folder stores it, for the entry the file
// system finds by that path: on Windows the entry's own spelling
// (FindFirstFileW), on Linux the name itself. Nothing when the file system
// finds no entry. Links are not followed: a link's own name is given.
std::optional<std::filesystem::path> stored_name(const std::filesystem::path& path);

} // namespace kiv::platform
