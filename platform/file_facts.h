#pragma once
// What a path names, and what a folder holds, asked of the operating system
// itself. On Windows the C library's stat refuses a path of MAX_PATH or more
// and the \\?\ form alike (it reads the "?" as a wildcard), so a test on a
// deep share could be neither looked at nor listed through std::filesystem;
// these take a path of any length there.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiv::platform {

enum class FileKind { Missing, File, Folder, Other, Unreadable };

struct FileFacts {
    FileKind kind = FileKind::Missing;
    std::uint64_t size = 0; // of a File
};

// What path names, links followed: a file and its size, a folder, something
// else (a pipe, a device), nothing, or a name that cannot be looked at.
FileFacts file_facts(const std::filesystem::path& path);

// The names of a folder's entries ("." and ".." left out), in the order the
// folder lists them, at most `most` of them (one more tells the caller there
// are more). Nothing when the folder cannot be listed.
std::optional<std::vector<std::filesystem::path>>
folder_entries(const std::filesystem::path& folder, std::size_t most);

enum class MadeFolder { Made, Taken, NoParent, Denied, Failed };

// A new folder at path, made or not: whatever stands at that name (a file, a
// folder, a link, even a broken one) is Taken and never followed. detail holds
// the system's words on a Failed.
MadeFolder make_new_folder(const std::filesystem::path& path, std::string& detail);

// A file, or an empty folder, removed; false when it stays.
bool remove_file(const std::filesystem::path& path);
bool remove_empty_folder(const std::filesystem::path& path);

} // namespace kiv::platform
