/*
 * Linux looks a name up only as stored, so any entry lstat finds, a link included, is returned as
 * written.
 */
#include "platform/stored_name.h"

#include <sys/stat.h>

namespace kiv::platform {

std::optional<std::filesystem::path> stored_name(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return path.filename();
}

} // namespace kiv::platform
