#pragma once
// Reading a file a learner could have put there: the file opened is the file
// checked, so that one swapped for a link, a pipe or a device between a look
// at its type and the read is never followed, nor waited on.

#include <cstddef>
#include <filesystem>
#include <string>

namespace kiv::platform {

enum class RegularRead { Read, Missing, IsLink, NotRegular, TooLarge, Unreadable };

// The whole of a regular file into bytes (whose storage is reused), at most
// max_bytes of it: opened without following a link at its name and without
// waiting, then its type checked on what was opened. bytes is empty unless
// the outcome is Read.
RegularRead read_regular(const std::filesystem::path& path, std::size_t max_bytes,
                         std::string& bytes);

// The same for a file whoever runs Kiv names (a test file on the command
// line): a link at its name is followed, as every program follows it.
RegularRead read_file(const std::filesystem::path& path, std::size_t max_bytes, std::string& bytes);

} // namespace kiv::platform
