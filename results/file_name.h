#pragma once
// Names of record files that every file system takes: Windows' reserved
// names and characters, ext4's and NTFS's length, and the sort by time.

#include "results/attempt.h"
#include "results/time_text.h"

#include <string>
#include <string_view>

namespace kiv::results {

// The longest learner part of a name, in bytes of UTF-8: a whole record name
// stays far below 255 bytes (ext4) and 255 UTF-16 units (NTFS).
inline constexpr std::size_t name_part_bytes = 80;

// A learner's name as part of a file name: characters Windows refuses
// (< > : " / \ | ? * and control characters) and spaces become '_', invalid
// UTF-8 too; no trailing dot or space; a reserved device name (CON, NUL,
// COM1, LPT9, ... whatever follows a dot) gets a '_'; cut on a character
// boundary to name_part_bytes. Never empty.
std::string safe_name_part(std::string_view name);

// "<UTC time>-<learner>-<first 8 characters of the statement id>.json".
std::string record_file_name(Clock::time_point ended, std::string_view learner,
                             std::string_view statement_id);

} // namespace kiv::results
