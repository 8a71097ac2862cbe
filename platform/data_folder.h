#pragma once
// Where Kiv keeps what belongs to this computer's user, not to a test.

#include <filesystem>

namespace kiv::platform {

// Kiv's own folder for local data: $XDG_DATA_HOME/kiv (~/.local/share/kiv) or
// %LOCALAPPDATA%\Kiv. The folder is named, not created; empty when the system
// names no home at all.
std::filesystem::path local_data_folder();

} // namespace kiv::platform
