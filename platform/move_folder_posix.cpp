#include "platform/move_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv::platform {
namespace {

MoveResult failed(int error) {
    if (error == EEXIST || error == ENOTEMPTY || error == ENOTDIR)
        return {MoveOutcome::Exists, std::strerror(error)};
    return {MoveOutcome::Failed, std::strerror(error)};
}

} // namespace

MoveResult move_folder_no_replace(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {MoveOutcome::Moved, {}};
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return failed(errno);
#endif
    // The name claimed first: mkdir fails on anything there, a link above
    // all. rename then replaces only that empty folder of this run's; a
    // folder someone filled, or anything else put in its place meanwhile,
    // makes it fail rather than be replaced.
    if (::mkdir(to.c_str(), 0700) != 0)
        return failed(errno);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ::rmdir(to.c_str());
        return failed(error);
    }
    return {MoveOutcome::Moved, {}};
}

} // namespace kiv::platform
