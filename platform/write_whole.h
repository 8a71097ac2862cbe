#pragma once
// Writing a file so that a reader never sees half of it, and so that nothing
// planted beside it (a link at the target or at a temporary name) is written
// through.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kiv::platform {

enum class Replace {
    Never,   // the target must not exist: a new file, created exclusively (records)
    KeepMode // replace an existing regular file, keeping its permissions; a read-only
             // target is refused (convert)
};

enum class WriteOutcome {
    Written,
    Exists,
    ReadOnly,       // the target is read-only
    FolderReadOnly, // the folder takes no new file: its rights, an immutable folder, a read-only
                    // disk
    NoFolder,
    IsLink,
    NotRegular,
    Failed
};

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Failed;
    std::string detail; // the system's own words (strerror / FormatMessage), UTF-8, may be empty
    [[nodiscard]] bool ok() const { return outcome == WriteOutcome::Written; }
};

// Writes bytes to target whole or not at all: a temporary file with a random name is created
// exclusively (O_EXCL|O_NOFOLLOW / CREATE_NEW) in target's folder, written, flushed to disk,
// then renamed onto target (Never: without replacing: link()+unlink or renameat2 NOREPLACE on
// Linux, MoveFileExW without REPLACE_EXISTING on Windows). A target that is a link, or not a
// regular file, is never written through. On any failure the temporary file is removed and
// target is untouched.
WriteResult write_whole(const std::filesystem::path& target, std::string_view bytes, Replace how);

// Writes one part of the bytes; false when it could not.
using WritePart = std::function<bool(std::string_view part)>;

// The same for bytes made a part at a time, so that a large file need not be
// held whole in memory: produce hands each part to the function it is given,
// in order, and says whether all went well. A part that cannot be written, or
// produce's own false, leaves target untouched and no temporary file.
WriteResult write_whole(const std::filesystem::path& target,
                        const std::function<bool(const WritePart&)>& produce, Replace how);

} // namespace kiv::platform
