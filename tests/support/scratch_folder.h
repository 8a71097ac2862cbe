#pragma once
// A folder of a test's own under the system's temporary folder, and the files
// a test puts there and reads back.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kiv::test_support {

// Made fresh under a name no other run has, and gone with everything in it
// when the test ends, also what the test made read-only or unreadable.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// bytes as the whole of the file, made or written over. A file that cannot
// be written throws, naming it: a test must not go on with a file it only
// believes it made.
void put_file(const std::filesystem::path& file, const std::string& bytes);
void put_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// The whole of a file as it lies on disk, to compare with what was written.
std::string file_bytes(const std::filesystem::path& file);

// A symbolic link at `at` to `to`, or false where the system does not let
// this user make one.
bool make_link(const std::filesystem::path& to, const std::filesystem::path& at);

} // namespace kiv::test_support
