#pragma once
// Reading a file that a learner could have put there: never through a link,
// never more than a bound.

#include <filesystem>
#include <string>

namespace kiv::results {

struct BoundedRead {
    enum class Status {
        Read,
        Missing,
        IsLink,
        NotRegular,
        TooLarge,
        Unreadable
    } status = Status::Missing;
    std::string bytes;
};

BoundedRead read_bounded(const std::filesystem::path& path, std::size_t max_bytes);

// The same into bytes, whose storage is kept from one file to the next, so
// that reading a folder of records does not allocate for each.
BoundedRead::Status read_bounded_into(const std::filesystem::path& path, std::size_t max_bytes,
                                      std::string& bytes);

// The reason in Bulgarian for what read_bounded refused; empty for Read.
std::string bounded_read_reason(BoundedRead::Status status, std::size_t max_bytes);

} // namespace kiv::results
