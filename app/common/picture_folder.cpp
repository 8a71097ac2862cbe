/*
 * Puts a convert's pictures beside OUT all at once or not at all. create() makes a new hidden
 * folder, write() adds each picture as a new file in it, and name() renames the folder to its
 * final name. These calls are meant in that order. m_made records which folder this run made,
 * first the hidden one and then the named one. m_written records the files put in it. undo()
 * removes exactly these and nothing more. Each failure returns a sentence for the teacher that
 * says what to do.
 */
#include "app/common/picture_folder.h"

#include "content/files/file_access.h"
#include "platform/file_facts.h"
#include "platform/move_folder.h"
#include "platform/temporary_name.h"

#include <string_view>
#include <system_error>
#include <utility>

namespace kiv::app {

namespace fs = std::filesystem;

// Built once and shared by every PictureFolder made with the default writer; Replace::Never makes
// an existing file a failure instead of a target.
const PictureWriter& write_new_picture() {
    static const PictureWriter writer = [](const fs::path& target, std::string_view bytes) {
        return platform::write_whole(target, bytes, platform::Replace::Never);
    };
    return writer;
}

PictureFolder::PictureFolder(fs::path folder, std::string shown, PictureWriter writer)
    : m_folder(std::move(folder)), m_shown(std::move(shown)), m_writer(std::move(writer)) {}

std::string PictureFolder::taken() const {
    return "картините се записват в нова папка „" + m_shown +
           "“ до изхода, а в папката на изхода вече има нещо с това име. Kiv не пише в него, за "
           "да не замени нечии файлове: преместете или изтрийте „" +
           m_shown + "“ (ако е от по-ранно превръщане) или дайте друго име на изхода.";
}

std::optional<std::string> PictureFolder::create() {
    std::error_code ec;
    // A link, a file or a folder of that name alike, never followed.
    if (const fs::file_status status = fs::symlink_status(m_folder, ec);
        !ec && status.type() != fs::file_type::not_found)
        return taken();
    // mkdir makes the folder or fails, whatever came in its place since; a
    // name of 96 random bits is one no one has planted anything at.
    m_hidden = platform::temporary_name(m_folder);
    std::string detail;
    // Each failing outcome returns before m_made is set, so a later undo() touches no folder this
    // run did not make.
    switch (platform::make_new_folder(m_hidden, detail)) {
    case platform::MadeFolder::Made:
        break;
    case platform::MadeFolder::Taken:
        return "папката за картините не може да се създаде до изхода, защото името ѝ вече е "
               "заето. Опитайте отново.";
    case platform::MadeFolder::NoParent:
        return "папката на изхода не съществува. Създайте я или изберете друга папка.";
    case platform::MadeFolder::Denied:
        return "в папката на изхода не може да се пише, а картините се записват в нова папка "
               "в нея. Изберете друга папка или поискайте права за запис в нея.";
    case platform::MadeFolder::Failed:
        return "папката „" + m_shown + "“ за картините не може да се създаде до изхода (" + detail +
               "). Проверете правата за запис в папката на изхода или изберете друга папка.";
    }
    // From here undo() may remove the hidden folder, since this run created it.
    m_made = m_hidden;
    return std::nullopt;
}

std::optional<std::string>
PictureFolder::write(const std::vector<content::files::PictureFile>& pictures) {
    using platform::WriteOutcome;
    for (const content::files::PictureFile& picture : pictures) {
        const fs::path name = content::files::path_from_utf8(picture.name);
        const std::string_view bytes(reinterpret_cast<const char*>(picture.bytes->data()),
                                     picture.bytes->size());
        // A written name is recorded at once, so undo() removes it if a later picture fails.
        const platform::WriteResult written = m_writer(m_hidden / name, bytes);
        if (written.ok()) {
            m_written.push_back(name);
            continue;
        }
        // Undone before the sentence is built: on return, the earlier pictures and the hidden
        // folder are already gone.
        undo();
        const std::string place = "„" + m_shown + "/" + picture.name + "“";
        switch (written.outcome) {
        // These three outcomes mean something took the picture's name while writing. Any other
        // outcome falls to the general sentence, which adds the writer's detail when it has one.
        case WriteOutcome::Exists:
        case WriteOutcome::IsLink:
        case WriteOutcome::NotRegular:
            return "на мястото на картината " + place +
                   " вече има файл, папка или връзка, сложени там от друг, докато Kiv пишеше, а "
                   "Kiv не пише върху тях. Нищо не е записано: опитайте отново.";
        default:
            break;
        }
        std::string text = "картината " + place + " не може да се запише";
        if (!written.detail.empty())
            text += " (" + written.detail + ")";
        return text + ". Нищо не е записано. Проверете правата за запис в папката на изхода и "
                      "мястото на диска.";
    }
    return std::nullopt;
}

std::optional<std::string> PictureFolder::name() {
    // The rename replaces nothing. On success m_made follows to the named folder, so a later
    // undo(), for instance when OUT cannot be written, removes the named folder.
    const platform::MoveResult moved = platform::move_folder_no_replace(m_hidden, m_folder);
    if (moved.ok()) {
        m_made = m_folder;
        return std::nullopt;
    }
    undo();
    // A folder that appeared under the name since create() gets the same sentence as one that was
    // there before.
    if (moved.outcome == platform::MoveOutcome::Exists)
        return taken();
    return "папката „" + m_shown + "“ с картините не може да се създаде до изхода" +
           (moved.detail.empty() ? std::string() : " (" + moved.detail + ")") +
           ". Нищо не е записано. Проверете правата за запис в папката на изхода.";
}

void PictureFolder::undo() {
    if (!m_made)
        return;
    std::error_code ignored;
    // Removal errors are ignored: a file already gone, or one that cannot be removed, does not
    // stop the rest.
    for (const fs::path& file : m_written)
        fs::remove(*m_made / file, ignored);
    m_written.clear();
    // Only an empty folder goes: whatever someone else put in it stays.
    if (fs::remove(*m_made, ignored))
        m_made.reset();
}

} // namespace kiv::app
