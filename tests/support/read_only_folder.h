#pragma once
// A folder that no one can write into while the object lives, root included:
// tests run as root in CI, and root ignores a folder's write bits. Root gets
// the immutable attribute instead (ext4, btrfs, xfs: chattr +i), which stops
// root too; anyone else gets the write bits taken away. Linux and other
// POSIX systems only.

#include <filesystem>
#include <string>

namespace kiv::test_support {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder(); // writable again
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether a file really cannot be made in the folder now; when not, why
    // (a file system without the attribute), for the test to skip with.
    [[nodiscard]] bool made() const { return m_why_not.empty(); }
    [[nodiscard]] const std::string& why_not() const { return m_why_not; }
    // Makes the folder writable before the object ends.
    void release();

private:
    std::filesystem::path m_folder;
    bool m_immutable = false;
    bool m_chmod = false;
    std::string m_why_not;
};

} // namespace kiv::test_support
