#pragma once
// Giving a folder its final name in one step, never over anything: a folder
// filled under a temporary name appears whole under its own, or not at all.

#include <filesystem>
#include <string>

namespace kiv::platform {

enum class MoveOutcome {
    Moved,
    Exists, // something, of any kind, already has the name: nothing was moved
    Failed
};

struct MoveResult {
    MoveOutcome outcome = MoveOutcome::Failed;
    std::string detail; // the system's own words, UTF-8, may be empty
    [[nodiscard]] bool ok() const { return outcome == MoveOutcome::Moved; }
};

// Renames the folder `from` to `to`, in the same folder, only if nothing is at
// `to`: renameat2 with RENAME_NOREPLACE on Linux (where the file system lacks
// it, `to` is first made as an empty folder, which fails if anything is
// there, and `from` then renamed onto that folder of its own), MoveFileExW
// without MOVEFILE_REPLACE_EXISTING on Windows.
MoveResult move_folder_no_replace(const std::filesystem::path& from,
                                  const std::filesystem::path& to);

} // namespace kiv::platform
