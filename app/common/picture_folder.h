#pragma once

// The folder a convert writes beside OUT for the pictures IN carried inside
// it: all of them or none. The folder is new, made by this run; each picture
// is a new file in it, created exclusively and written whole; nothing that is
// already there, a link above all, is written through or over. When any of it
// fails, or OUT itself cannot be written after it, what the run made is
// removed again, and only that.

#include "content/files/kiv/picture_names.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiv::app {

class PictureFolder {
public:
    // `shown` is the folder's name as a teacher reads it in a sentence.
    PictureFolder(std::filesystem::path folder, std::string shown);

    // Makes the folder, which must not exist yet by any kind of entry. The
    // sentence that says why it could not be made, what to do included.
    [[nodiscard]] std::optional<std::string> create();

    // Writes each picture into the folder made by create(); on the first one
    // that cannot be written, removes what was written (undo()) and gives the
    // sentence.
    [[nodiscard]] std::optional<std::string>
    write(const std::vector<content::files::PictureFile>& pictures);

    // Removes the pictures written and the folder, if this run made it and
    // nothing else has come into it since.
    void undo();

private:
    std::filesystem::path m_folder;
    std::string m_shown;
    bool m_created = false;
    std::vector<std::filesystem::path> m_written;
};

} // namespace kiv::app
