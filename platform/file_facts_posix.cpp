/*
 * Answers file_facts.h with the POSIX calls stat, opendir and readdir, mkdir, unlink and rmdir,
 * turning each errno into the header's kinds and outcomes. Each function stands alone and keeps no
 * state between calls.
 */
#include "platform/file_facts.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv::platform {

FileFacts file_facts(const std::filesystem::path& path) {
    struct stat info {};
    // stat follows links; ENOTDIR (a file met as a folder on the way) counts as missing like
    // ENOENT, and any other error as Unreadable.
    if (::stat(path.c_str(), &info) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unreadable};
    if (S_ISREG(info.st_mode))
        return {FileKind::File, static_cast<std::uint64_t>(info.st_size)};
    return {S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::Other};
}

std::optional<std::vector<std::filesystem::path>>
folder_entries(const std::filesystem::path& folder, std::size_t most) {
    // An empty path stands for the current folder, which opendir would not take as it is.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    std::vector<std::filesystem::path> names;
    bool whole = true;
    for (;;) {
        // readdir returns null both at the end and on error; only errno, cleared before each call,
        // tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            whole = errno == 0; // the end, or a read that failed
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.emplace_back(entry->d_name);
        // Stops after most + 1 names: with most 3, a fourth name is kept and ends the loop,
        // telling the caller there are more.
        if (names.size() > most)
            break;
    }
    ::closedir(dir);
    if (!whole)
        return std::nullopt;
    return names;
}

MadeFolder make_new_folder(const std::filesystem::path& path, std::string& detail) {
    if (::mkdir(path.c_str(), 0777) == 0)
        return MadeFolder::Made;
    switch (errno) {
    case EEXIST:
        return MadeFolder::Taken;
    case ENOENT:
    case ENOTDIR:
        return MadeFolder::NoParent;
    case EACCES:
    case EPERM:
    case EROFS:
        return MadeFolder::Denied;
    default:
        detail = std::strerror(errno);
        return MadeFolder::Failed;
    }
}

bool remove_file(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0;
}

bool remove_empty_folder(const std::filesystem::path& path) {
    return ::rmdir(path.c_str()) == 0;
}

} // namespace kiv::platform
