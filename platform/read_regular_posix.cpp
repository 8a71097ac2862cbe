#include "platform/read_regular.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kiv::platform {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Why the name could not be opened, told by what it names now.
RegularRead not_opened(const std::filesystem::path& path, int error, bool links_refused) {
    if (error == ENOENT || error == ENOTDIR)
        return RegularRead::Missing;
    if (!links_refused)
        return RegularRead::Unreadable;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    if (error == ELOOP || (!ec && std::filesystem::is_symlink(status)))
        return RegularRead::IsLink;
    return RegularRead::Unreadable;
}

RegularRead read_opened(const std::filesystem::path& path, std::size_t max_bytes,
                        std::string& bytes, int follow) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO with no writer would wait for one.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | follow | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return not_opened(path, errno, follow != 0);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return RegularRead::Unreadable;
    if (!S_ISREG(info.st_mode))
        return RegularRead::NotRegular;
    // The size now is a guess: the file may grow while it is read, so the
    // bound is checked on what is read, and one byte more than the guess is
    // asked for to see the end.
    std::size_t chunk = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 65536;
    if (chunk > max_bytes + 1)
        chunk = max_bytes + 1;
    std::size_t size = 0;
    for (;;) {
        bytes.resize(size + chunk);
        const ssize_t got = ::read(fd.get(), bytes.data() + size, chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            bytes.clear();
            return RegularRead::Unreadable;
        }
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
        if (size > max_bytes) {
            bytes.clear();
            return RegularRead::TooLarge;
        }
        bytes.resize(size);
        chunk = 65536;
    }
    bytes.resize(size);
    return RegularRead::Read;
}

} // namespace

RegularRead read_regular(const std::filesystem::path& path, std::size_t max_bytes,
                         std::string& bytes) {
    return read_opened(path, max_bytes, bytes, O_NOFOLLOW);
}

RegularRead read_file(const std::filesystem::path& path, std::size_t max_bytes,
                      std::string& bytes) {
    return read_opened(path, max_bytes, bytes, 0);
}

} // namespace kiv::platform
