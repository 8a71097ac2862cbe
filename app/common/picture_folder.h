#pragma once

// The folder a convert writes beside OUT for the pictures IN carried inside
// it: all of them or none. The pictures are written into a new folder of a
// random hidden name beside it, made exclusively by this run; each picture is
// a new file in it, created exclusively and written whole; only then is the
// folder given its name, in one step that replaces nothing. A crash half-way
// leaves at most that hidden folder, never a folder of the pictures' name with
// some of them. When any of it fails, or OUT itself cannot be written after
// it, what the run made is removed again, and only that.

#include "content/files/kiv/picture_names.h"
#include "platform/write_whole.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::app {

// Writes one picture as a new file; platform::write_whole with
// Replace::Never, or what a test puts in its place to fail or stop.
using PictureWriter =
    std::function<platform::WriteResult(const std::filesystem::path& target, std::string_view)>;

const PictureWriter& write_new_picture();

class PictureFolder {
public:
    // `shown` is the folder's name as a teacher reads it in a sentence.
    PictureFolder(std::filesystem::path folder, std::string shown,
                  PictureWriter writer = write_new_picture());

    // Makes the hidden folder the pictures are written into, if nothing has
    // the folder's name yet. The sentence that says why not, what to do
    // included.
    [[nodiscard]] std::optional<std::string> create();

    // Writes each picture into the hidden folder; on the first one that
    // cannot be written, removes what was written (undo()) and gives the
    // sentence.
    [[nodiscard]] std::optional<std::string>
    write(const std::vector<content::files::PictureFile>& pictures);

    // Gives the hidden folder, all its pictures written, the folder's name,
    // unless something has come to have that name meanwhile (then undo()).
    [[nodiscard]] std::optional<std::string> name();

    // Removes the pictures written and the folder, hidden or named, if this
    // run made it and nothing else has come into it since.
    void undo();

    // Where the pictures are written until name() gives them their folder.
    [[nodiscard]] const std::filesystem::path& hidden() const { return m_hidden; }

private:
    [[nodiscard]] std::string taken() const;
    std::filesystem::path m_folder;
    std::string m_shown;
    PictureWriter m_writer;
    std::filesystem::path m_hidden;
    // The folder the pictures are in: the hidden one, then the named one.
    std::optional<std::filesystem::path> m_made;
    std::vector<std::filesystem::path> m_written; // names within the folder
};

} // namespace kiv::app
