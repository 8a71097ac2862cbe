#include "platform/temporary_name.h"
#include "platform/write_whole.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv::platform {
namespace {

WriteResult failure(WriteOutcome outcome, int error = 0) {
    return {outcome, error != 0 ? std::string(std::strerror(error)) : std::string()};
}

// The folder open, so that every later step names the same folder even if a
// link on its path is swapped meanwhile.
struct Folder {
    int fd = -1;
    ~Folder() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Moves temp onto name only if name does not exist: renameat2's NOREPLACE
// where the kernel and file system have it, link and unlink elsewhere.
int rename_no_replace(int folder, const char* temp, const char* name) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(folder, temp, folder, name, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    if (::linkat(folder, temp, folder, name, 0) != 0)
        return errno;
    ::unlinkat(folder, temp, 0);
    return 0;
}

} // namespace

WriteResult write_whole(const std::filesystem::path& target, std::string_view bytes, Replace how) {
    return write_whole(
        target, [bytes](const WritePart& write) { return write(bytes); }, how);
}

WriteResult write_whole(const std::filesystem::path& target,
                        const std::function<bool(const WritePart&)>& produce, Replace how) {
    const std::filesystem::path parent =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..")
        return failure(WriteOutcome::NotRegular);
    Folder folder;
    folder.fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0)
        return failure(WriteOutcome::NoFolder, errno);

    // The target as it is, never followed.
    struct stat existing {};
    mode_t mode = 0666;
    bool keep_mode = false;
    if (::fstatat(folder.fd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(existing.st_mode))
            return failure(WriteOutcome::IsLink);
        if (!S_ISREG(existing.st_mode))
            return failure(WriteOutcome::NotRegular);
        if (how == Replace::Never)
            return failure(WriteOutcome::Exists);
        // Write bits, not access(): root may write anything, yet a teacher
        // who made the file read-only meant it to stay as it is.
        if ((existing.st_mode & 0222) == 0 || ::faccessat(folder.fd, name.c_str(), W_OK, 0) != 0)
            return failure(WriteOutcome::ReadOnly);
        mode = existing.st_mode & 07777;
        keep_mode = true;
    } else if (errno != ENOENT) {
        return failure(WriteOutcome::Failed, errno);
    }

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = temporary_name(target).filename().string();
        fd = ::openat(folder.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      keep_mode ? 0600 : mode);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            return failure(WriteOutcome::FolderReadOnly, errno);
        if (fd < 0 && errno != EEXIST)
            return failure(WriteOutcome::Failed, errno);
    }
    if (fd < 0)
        return failure(WriteOutcome::Failed, EEXIST);

    int error = 0;
    errno = 0;
    if (!produce([fd](std::string_view part) { return write_all(fd, part); }))
        error = errno != 0 ? errno : EIO;
    else if ((keep_mode && ::fchmod(fd, mode) != 0) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0) {
        if (how == Replace::Never) {
            error = rename_no_replace(folder.fd, temp.c_str(), name.c_str());
        } else if (::renameat(folder.fd, temp.c_str(), folder.fd, name.c_str()) != 0) {
            error = errno;
        }
    }
    if (error != 0) {
        ::unlinkat(folder.fd, temp.c_str(), 0);
        return failure(error == EEXIST ? WriteOutcome::Exists : WriteOutcome::Failed, error);
    }
    // The new name itself on disk, not only the bytes.
    ::fsync(folder.fd);
    return {WriteOutcome::Written, {}};
}

} // namespace kiv::platform
