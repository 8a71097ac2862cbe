/*
 * Creates a temporary folder for a test, named by a prefix and a random number, and removes it
 * with everything inside; small helpers write, read and link files there. The destructor first
 * restores owner permissions throughout the tree and then removes it, ignoring errors so that
 * destruction does not throw.
 */
#include "support/scratch_folder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace kiv::test_support {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::random_device device;
    // create_directories does not fail on a folder that already exists, so a repeated number would
    // reuse that folder.
    m_path = fs::temp_directory_path() / (prefix + "-" + std::to_string(device()));
    fs::create_directories(m_path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // A folder is opened by the iterator only after this loop has given it
    // back its permissions, so one the test closed is walked into as well.
    for (auto entry = fs::recursive_directory_iterator(
             m_path, fs::directory_options::skip_permission_denied, ignored);
         entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
        // Folders get all owner bits so they can be listed and emptied, and other entries get
        // owner write; nofollow leaves a link's target untouched.
        const bool folder = entry->is_directory(ignored) && !entry->is_symlink(ignored);
        fs::permissions(entry->path(), folder ? fs::perms::owner_all : fs::perms::owner_write,
                        fs::perm_options::add | fs::perm_options::nofollow, ignored);
    }
    fs::remove_all(m_path, ignored);
}

namespace {

void put_bytes(const fs::path& file, const char* bytes, std::size_t size) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes, static_cast<std::streamsize>(size));
    out.close();
    // Checking after close catches a failed open, a short write and a failed flush alike.
    if (!out)
        throw std::runtime_error("put_file: " + file.string() + " was not written whole");
}

} // namespace

void put_file(const fs::path& file, const std::string& bytes) {
    put_bytes(file, bytes.data(), bytes.size());
}

void put_file(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    put_bytes(file, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string file_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool make_link(const fs::path& to, const fs::path& at) {
    std::error_code error;
    fs::create_symlink(to, at, error);
    // Any error, such as lacking the privilege to make links, yields false.
    return !error;
}

} // namespace kiv::test_support
