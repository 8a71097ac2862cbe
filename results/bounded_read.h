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

// The reason in Bulgarian for what read_bounded refused; empty for Read.
std::string bounded_read_reason(BoundedRead::Status status, std::size_t max_bytes);

} // namespace kiv::results
