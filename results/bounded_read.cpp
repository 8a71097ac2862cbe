#include "results/bounded_read.h"

#include <fstream>
#include <system_error>

namespace kiv::results {

BoundedRead::Status read_bounded_into(const std::filesystem::path& path, std::size_t max_bytes,
                                      std::string& bytes) {
    namespace fs = std::filesystem;
    bytes.clear();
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
    // The size now is a guess: the file may grow while it is read, so the
    // bound is checked on what is read, and one byte more than the guess is
    // asked for to see the end.
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(0, std::ios::beg);
    std::size_t chunk = end > 0 ? static_cast<std::size_t>(end) + 1 : 65536;
    if (chunk > max_bytes + 1)
        chunk = max_bytes + 1;
    std::size_t size = 0;
    while (in) {
        bytes.resize(size + chunk);
        in.read(bytes.data() + size, static_cast<std::streamsize>(chunk));
        size += static_cast<std::size_t>(in.gcount());
        if (size > max_bytes) {
            bytes.clear();
            return BoundedRead::Status::TooLarge;
        }
        chunk = 65536;
    }
    bytes.resize(size);
    if (in.bad())
        return BoundedRead::Status::Unreadable;
    return BoundedRead::Status::Read;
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
