/*
 * Makes a folder unwritable while the object lives and undoes this on release or destruction. Root
 * on Linux gets the immutable attribute through ioctl, and other users lose the write bits through
 * chmod 0555. On Windows, or as root on another system, only a reason is recorded. Each change is
 * then proved by trying to create a probe file, and two flags record which change release must
 * undo.
 */
#include "support/read_only_folder.h"

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif
#endif

namespace kiv::test_support {

namespace {

#ifdef __linux__
// Sets or clears the immutable attribute; the system's words when it cannot.
std::string set_immutable(const std::filesystem::path& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    int flags = 0;
    std::string why;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        why = std::strerror(errno);
    } else {
        // Only the immutable bit changes; every other flag read back is written again as it was.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            why = std::strerror(errno);
    }
    ::close(fd);
    return why;
}
#endif

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {
#ifdef _WIN32
    m_why_not = "no read-only folder is made on Windows";
#else
    if (::geteuid() == 0) {
#ifdef __linux__
        m_why_not = set_immutable(m_folder, true);
        m_immutable = m_why_not.empty();
        if (!m_immutable)
            m_why_not = "the immutable attribute cannot be set here: " + m_why_not;
#else
        m_why_not = "root writes into any folder here";
#endif
    } else {
        m_chmod = ::chmod(m_folder.c_str(), 0555) == 0;
        if (!m_chmod)
            m_why_not = std::strerror(errno);
    }
    if (!made())
        return;
    // Proof, not faith: a file made there means the folder is not read-only.
    const std::filesystem::path probe = m_folder / ".kiv-read-only-probe";
    // O_EXCL makes the open fail rather than reuse an existing file; a probe that was made is
    // closed and removed at once.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        m_why_not = "a file could still be made in the folder";
    }
#endif
}

void ReadOnlyFolder::release() {
#ifdef __linux__
    if (m_immutable)
        set_immutable(m_folder, false);
#endif
#ifndef _WIN32
    if (m_chmod)
        ::chmod(m_folder.c_str(), 0755);
#endif
    // Clearing both flags makes a second release, such as the destructor's after an explicit one,
    // do nothing.
    m_immutable = false;
    m_chmod = false;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    release();
}

} // namespace kiv::test_support
