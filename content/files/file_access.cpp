#include "content/files/file_access.h"

#include "content/files/import_text.h"
#include "platform/file_facts.h"
#include "platform/final_path.h"
#include "platform/read_regular.h"
#include "platform/stored_name.h"

#include <optional>

namespace kiv::content::files {
namespace fs = std::filesystem;

fs::path path_from_utf8(std::string_view utf8) {
    std::u8string text(utf8.size(), u8'\0');
    for (std::size_t i = 0; i < utf8.size(); ++i)
        text[i] = static_cast<char8_t>(utf8[i]);
    return fs::path(text);
}

std::string path_to_utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

namespace {

// Whether path lies inside folder, both final paths, part by part: a
// prefix of the spelling ("test" of "test-other") is not enough.
bool is_inside(const fs::path& folder, const fs::path& path) {
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end())
            break; // a trailing separator
        if (p == path.end() || *f != *p)
            return false;
    }
    return true;
}

// Enough to compare names a teacher may write in other case: ASCII and
// Cyrillic letters.
std::string case_blind(const fs::path& name) {
    return lower_case(path_to_utf8(name));
}

// Folders with more entries are not looked through for a name in other case.
constexpr std::size_t most_listed_entries = 100000;

} // namespace

std::optional<fs::path> FolderAccess::entry_in_other_case(const fs::path& folder,
                                                          const fs::path& part) const {
    auto [listed, fresh] = m_listed.try_emplace(folder);
    if (fresh) {
        // Only so many are looked through; a folder that cannot be listed
        // has nothing in other case.
        const auto names = platform::folder_entries(folder, most_listed_entries);
        for (const fs::path& name : names ? *names : std::vector<fs::path>{}) {
            // Of several, the first by name, whatever order the folder lists.
            auto [at, inserted] = listed->second.try_emplace(case_blind(name), name);
            if (!inserted && name < at->second)
                at->second = name;
        }
    }
    const auto found = listed->second.find(case_blind(part));
    if (found == listed->second.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> FolderAccess::stored_path(std::string_view relative_path) const {
    fs::path at = m_folder;
    std::string stored;
    for (const fs::path& part : path_from_utf8(relative_path)) {
        std::optional<fs::path> name = platform::stored_name(at / part);
        if (!name)
            name = entry_in_other_case(at, part);
        if (!name)
            return std::nullopt;
        at /= *name;
        stored += (stored.empty() ? "" : "/") + path_to_utf8(*name);
    }
    return stored;
}

FileAccess::Result FolderAccess::read(std::string_view relative_path, std::size_t max_bytes) const {
    const std::optional<fs::path> folder = platform::final_path(m_folder);
    if (!folder)
        return {Status::Unreadable, {}};
    const fs::path joined = m_folder / path_from_utf8(relative_path);
    // The name as written against the names as stored, part by part.
    const std::optional<std::string> stored = stored_path(relative_path);
    if (!stored)
        return {Status::Missing, {}};
    if (*stored != relative_path)
        return {Status::OtherCase, {}, *stored};
    // Every link and junction on the way is followed before the check, so
    // that one inside the folder cannot lead out of it. A name that leads
    // nowhere, a broken link too, has no final path.
    const std::optional<fs::path> target = platform::final_path(joined);
    if (!target)
        return {Status::Missing, {}};
    if (!is_inside(*folder, *target))
        return {Status::Outside, {}};
    // Asked before anything is opened: opening a named pipe would wait for
    // a writer that never comes.
    const platform::FileFacts facts = platform::file_facts(*target);
    switch (facts.kind) {
    case platform::FileKind::Missing:
        return {Status::Missing, {}};
    case platform::FileKind::Folder:
        return {Status::Folder, {}};
    case platform::FileKind::Other:
        return {Status::NotAFile, {}};
    case platform::FileKind::Unreadable:
        return {Status::Unreadable, {}};
    case platform::FileKind::File:
        break;
    }
    if (facts.size > max_bytes)
        return {Status::TooLarge, {}};
    std::string bytes;
    switch (platform::read_file(*target, max_bytes, bytes)) {
    case platform::RegularRead::Read:
        break;
    case platform::RegularRead::TooLarge:
        return {Status::TooLarge, {}};
    case platform::RegularRead::Missing:
        return {Status::Missing, {}};
    case platform::RegularRead::NotRegular:
        return {Status::NotAFile, {}};
    case platform::RegularRead::IsLink:
    case platform::RegularRead::Unreadable:
        return {Status::Unreadable, {}};
    }
    return {Status::Read, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

FileAccess::Result MemoryFiles::read(std::string_view relative_path, std::size_t max_bytes) const {
    const auto it = m_files.find(relative_path);
    if (it == m_files.end()) {
        const std::string blind = lower_case(relative_path);
        for (const auto& [path, bytes] : m_files)
            if (lower_case(path) == blind)
                return {Status::OtherCase, {}, path};
        return {Status::Missing, {}};
    }
    if (it->second.size() > max_bytes)
        return {Status::TooLarge, {}};
    return {Status::Read, it->second};
}

} // namespace kiv::content::files
