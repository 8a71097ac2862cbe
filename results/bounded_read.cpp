/*
 * Turns the platform's regular-file read into the results' own status, and gives a Bulgarian
 * reason for each refusal. read_bounded only wraps read_bounded_into with a fresh buffer, so both
 * share one mapping. bounded_read_reason is meant to be called afterwards with the same max_bytes,
 * so that the size in its message is the bound that was used.
 */
#include "results/bounded_read.h"

#include "platform/read_regular.h"

namespace kiv::results {

BoundedRead::Status read_bounded_into(const std::filesystem::path& path, std::size_t max_bytes,
                                      std::string& bytes) {
    using platform::RegularRead;
    switch (platform::read_regular(path, max_bytes, bytes)) {
    case RegularRead::Read:
        return BoundedRead::Status::Read;
    case RegularRead::Missing:
        return BoundedRead::Status::Missing;
    case RegularRead::IsLink:
        return BoundedRead::Status::IsLink;
    case RegularRead::NotRegular:
        return BoundedRead::Status::NotRegular;
    case RegularRead::TooLarge:
        return BoundedRead::Status::TooLarge;
    // Unreadable breaks out to the return below the switch, which also answers for any value that
    // no case names.
    case RegularRead::Unreadable:
        break;
    }
    return BoundedRead::Status::Unreadable;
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
        return "това не е обикновен файл (папка, канал или устройство).";
    case BoundedRead::Status::TooLarge:
        // The bound is shown in whole MiB, rounded down. A bound of 5 MiB plus one byte shows 5,
        // and a bound under 1 MiB shows 0.
        return "файлът е по-голям от " + std::to_string(max_bytes / (1024 * 1024)) +
               " MiB, а запис на Kiv е много по-малък; не е прочетен.";
    case BoundedRead::Status::Unreadable:
        return "файлът не може да се прочете; проверете правата за четене.";
    }
    return {};
}

} // namespace kiv::results
