#include "platform/data_folder.h"

#include <cstdlib>

namespace kiv::platform {

std::filesystem::path local_data_folder() {
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base
    // directory rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "kiv";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "kiv";
    return {};
}

} // namespace kiv::platform
