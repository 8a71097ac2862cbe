#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::content::files {

// The files beside a test file, read by the path the test names. The loader
// reads nothing else, so that it is a pure function of the test's bytes and
// this folder, and tests and the fuzz target hand it files from memory.
class FileAccess {
public:
    enum class Status {
        Read,
        Missing,    // no such file
        Folder,     // a folder of that name
        NotAFile,   // neither a file nor a folder: a named pipe, a device, a socket
        TooLarge,   // larger than max_bytes; nothing read
        Outside,    // the path leads out of the folder, through a link
        Unreadable, // there, but it cannot be read
        OtherCase   // there, but its name is stored in other letter case
    };
    struct Result {
        Status status = Status::Missing;
        std::vector<std::uint8_t> bytes;
        // OtherCase: the path as the folder stores it, '/' between its parts.
        std::string stored_path{};
    };

    virtual ~FileAccess() = default;
    // relative_path has been checked: relative, '/' between its parts, no
    // part "." or "..", no drive or stream.
    [[nodiscard]] virtual Result read(std::string_view relative_path,
                                      std::size_t max_bytes) const = 0;
};

// The files of one folder on disk. A path whose file, or any folder on its
// way, is a link or junction that leads out of the folder is refused: where
// it really leads is compared with the folder part by part, so that "test"
// does not contain "test-other". A path whose parts are stored in other
// letter case is refused as well, with the stored name, on every system:
// Windows would find the file, Linux would not, and a test opens alike on
// both.
class FolderAccess : public FileAccess {
public:
    explicit FolderAccess(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    [[nodiscard]] Result read(std::string_view relative_path, std::size_t max_bytes) const override;

private:
    // The relative path as stored, or nothing when no entry on its way is
    // found even in other letter case.
    std::optional<std::string> stored_path(std::string_view relative_path) const;
    std::optional<std::filesystem::path>
    entry_in_other_case(const std::filesystem::path& folder,
                        const std::filesystem::path& part) const;

    std::filesystem::path m_folder;
    // The entries of each folder looked through for a name in other case,
    // by their names in lower case: each folder is listed once a load.
    mutable std::map<std::filesystem::path, std::map<std::string, std::filesystem::path>> m_listed;
};

// Files held in memory, by relative path; a path that names one in other
// letter case gives OtherCase, as a folder on disk does.
class MemoryFiles : public FileAccess {
public:
    MemoryFiles() = default;
    explicit MemoryFiles(std::map<std::string, std::vector<std::uint8_t>, std::less<>> files)
        : m_files(std::move(files)) {}
    void add(std::string path, std::vector<std::uint8_t> bytes) {
        m_files[std::move(path)] = std::move(bytes);
    }
    [[nodiscard]] Result read(std::string_view relative_path, std::size_t max_bytes) const override;

private:
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> m_files;
};

// A path given as UTF-8 text, on every platform (std::filesystem would read a
// narrow string in the Windows code page).
std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& path);

} // namespace kiv::content::files
