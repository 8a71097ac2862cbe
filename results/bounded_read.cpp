#include "results/bounded_read.h"

#include <system_error>

#ifdef _WIN32
#include <fstream>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kiv::results {

namespace {

// bytes grown to at least size; what it held is read over, so that only
// storage it never had is filled with zeros.
void grow(std::string& bytes, std::size_t size) {
    if (bytes.size() < size)
        bytes.resize(size);
}

// The size now is a guess: the file may grow while it is read, so the bound
// is checked on what is read, and one byte more than the guess is asked for
// to see the end.
std::size_t first_room(long long size_now, std::size_t max_bytes) {
    const std::size_t room = size_now > 0 ? static_cast<std::size_t>(size_now) + 1 : 65536;
    return room > max_bytes + 1 ? max_bytes + 1 : room;
}

// Where the next read goes and how much it may take: the room bytes has
// (grown when it is full), never more than one byte past the bound.
std::size_t next_room(std::string& bytes, std::size_t size, std::size_t max_bytes) {
    if (size == bytes.size())
        grow(bytes, size + 65536);
    const std::size_t end = bytes.size() < max_bytes + 1 ? bytes.size() : max_bytes + 1;
    return end - size;
}

#ifndef _WIN32

// Reads through the file's own descriptor: opened without following a link,
// without waiting on a pipe that took the file's place since it was looked
// at, and then known to be a regular file, its size with it.
BoundedRead::Status read_posix(const std::filesystem::path& path, std::size_t max_bytes,
                               std::string& bytes) {
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) != 0)
        return BoundedRead::Status::Missing;
    if (S_ISLNK(seen.st_mode))
        return BoundedRead::Status::IsLink;
    if (!S_ISREG(seen.st_mode))
        return BoundedRead::Status::NotRegular;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP    ? BoundedRead::Status::IsLink
               : errno == ENOENT ? BoundedRead::Status::Missing
                                 : BoundedRead::Status::Unreadable;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        return BoundedRead::Status::Unreadable;
    if (!S_ISREG(opened.st_mode))
        return BoundedRead::Status::NotRegular;
    grow(bytes, first_room(opened.st_size, max_bytes));
    std::size_t size = 0;
    while (true) {
        const std::size_t room = next_room(bytes, size, max_bytes);
        const ssize_t n = ::read(fd, bytes.data() + size, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return BoundedRead::Status::Unreadable;
        if (n == 0)
            break;
        size += static_cast<std::size_t>(n);
        if (size > max_bytes)
            return BoundedRead::Status::TooLarge;
    }
    bytes.resize(size);
    return BoundedRead::Status::Read;
}

#else

BoundedRead::Status read_portable(const std::filesystem::path& path, std::size_t max_bytes,
                                  std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status link_status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(link_status))
        return BoundedRead::Status::Missing;
    if (fs::is_symlink(link_status))
        return BoundedRead::Status::IsLink;
    if (!fs::is_regular_file(link_status))
        return BoundedRead::Status::NotRegular;
    std::ifstream in;
    // Unbuffered: the bytes go straight from the file into bytes.
    in.rdbuf()->pubsetbuf(nullptr, 0);
    in.open(path, std::ios::binary);
    if (!in)
        return BoundedRead::Status::Unreadable;
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(0, std::ios::beg);
    grow(bytes, first_room(end, max_bytes));
    std::size_t size = 0;
    while (in) {
        const std::size_t room = next_room(bytes, size, max_bytes);
        in.read(bytes.data() + size, static_cast<std::streamsize>(room));
        size += static_cast<std::size_t>(in.gcount());
        if (size > max_bytes)
            return BoundedRead::Status::TooLarge;
    }
    if (in.bad())
        return BoundedRead::Status::Unreadable;
    bytes.resize(size);
    return BoundedRead::Status::Read;
}

#endif

} // namespace

BoundedRead::Status read_bounded_into(const std::filesystem::path& path, std::size_t max_bytes,
                                      std::string& bytes) {
#ifndef _WIN32
    const BoundedRead::Status status = read_posix(path, max_bytes, bytes);
#else
    const BoundedRead::Status status = read_portable(path, max_bytes, bytes);
#endif
    if (status != BoundedRead::Status::Read)
        bytes.clear();
    return status;
}

BoundedRead read_bounded(const std::filesystem::path& path, std::size_t max_bytes) {
    BoundedRead result;
    result.status = read_bounded_into(path, max_bytes, result.bytes);
    return result;
}

std::string bounded_read_reason(BoundedRead::Status status, std::size_t max_bytes) {
    switch (status) {
    case BoundedRead::Status::Read:
        return {};
    case BoundedRead::Status::Missing:
        return "файлът изчезна, докато папката се четеше.";
    case BoundedRead::Status::IsLink:
        return "това е връзка (link) към друг файл; записите са обикновени файлове, "
               "затова не е последвана.";
    case BoundedRead::Status::NotRegular:
        return "това не е обикновен файл (папка или устройство).";
    case BoundedRead::Status::TooLarge:
        return "файлът е по-голям от " + std::to_string(max_bytes / (1024 * 1024)) +
               " MiB, а запис на Kiv е много по-малък; не е прочетен.";
    case BoundedRead::Status::Unreadable:
        return "файлът не може да се прочете; проверете правата за четене.";
    }
    return {};
}

} // namespace kiv::results
