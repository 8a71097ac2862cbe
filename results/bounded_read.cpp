#include "results/bounded_read.h"

#include <fstream>
#include <system_error>

namespace kiv::results {

BoundedRead read_bounded(const std::filesystem::path& path, std::size_t max_bytes) {
    namespace fs = std::filesystem;
    BoundedRead result;
    std::error_code ec;
    const fs::file_status link_status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(link_status)) {
        result.status = BoundedRead::Status::Missing;
        return result;
    }
    if (fs::is_symlink(link_status)) {
        result.status = BoundedRead::Status::IsLink;
        return result;
    }
    if (!fs::is_regular_file(link_status)) {
        result.status = BoundedRead::Status::NotRegular;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.status = BoundedRead::Status::Unreadable;
        return result;
    }
    // The size is checked while reading, as the file may grow after a stat.
    std::string bytes;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (bytes.size() + got > max_bytes) {
            result.status = BoundedRead::Status::TooLarge;
            return result;
        }
        bytes.append(buffer, got);
    }
    if (in.bad()) {
        result.status = BoundedRead::Status::Unreadable;
        return result;
    }
    result.status = BoundedRead::Status::Read;
    result.bytes = std::move(bytes);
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
