/*
 * Two paths are one file when stat, following links, gives both the same device and inode; a
 * failed stat gives false.
 */
#include "platform/same_file.h"

#include <sys/stat.h>

namespace kiv::platform {

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace kiv::platform
