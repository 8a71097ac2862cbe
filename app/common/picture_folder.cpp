#include "app/common/picture_folder.h"

#include "content/files/file_access.h"
#include "platform/file_facts.h"
#include "platform/write_whole.h"

#include <string_view>
#include <utility>

namespace kiv::app {

namespace fs = std::filesystem;

PictureFolder::PictureFolder(fs::path folder, std::string shown)
    : m_folder(std::move(folder)), m_shown(std::move(shown)) {}

std::optional<std::string> PictureFolder::create() {
    const std::string taken =
        "картините се записват в нова папка „" + m_shown +
        "“ до изхода, а в папката на изхода вече има нещо с това име. Kiv не пише в него, за да "
        "не замени нечии файлове: преместете или изтрийте „" +
        m_shown + "“ (ако е от по-ранно превръщане) или дайте друго име на изхода.";
    // A link, a file or a folder of that name alike is taken, never
    // followed: mkdir makes the folder or fails, whatever came in its place.
    std::string detail;
    switch (platform::make_new_folder(m_folder, detail)) {
    case platform::MadeFolder::Made:
        break;
    case platform::MadeFolder::Taken:
        return taken;
    case platform::MadeFolder::NoParent:
        return "папката на изхода не съществува. Създайте я или изберете друга папка.";
    case platform::MadeFolder::Denied:
        return "в папката на изхода не може да се пише, а картините се записват в нова папка "
               "в нея. Изберете друга папка или поискайте права за запис в нея.";
    case platform::MadeFolder::Failed:
        return "папката „" + m_shown + "“ за картините не може да се създаде до изхода (" + detail +
               "). Проверете правата за запис в папката на изхода или изберете друга папка.";
    }
    m_created = true;
    return std::nullopt;
}

std::optional<std::string>
PictureFolder::write(const std::vector<content::files::PictureFile>& pictures) {
    using platform::WriteOutcome;
    for (const content::files::PictureFile& picture : pictures) {
        const fs::path target = m_folder / content::files::path_from_utf8(picture.name);
        const std::string_view bytes(reinterpret_cast<const char*>(picture.bytes->data()),
                                     picture.bytes->size());
        const platform::WriteResult written =
            platform::write_whole(target, bytes, platform::Replace::Never);
        if (written.ok()) {
            m_written.push_back(target);
            continue;
        }
        undo();
        const std::string place = "„" + m_shown + "/" + picture.name + "“";
        switch (written.outcome) {
        case WriteOutcome::Exists:
        case WriteOutcome::IsLink:
        case WriteOutcome::NotRegular:
            return "на мястото на картината " + place +
                   " вече има файл, папка или връзка, сложени там от друг, докато Kiv пишеше, а "
                   "Kiv не пише върху тях. Нищо не е записано: вижте какво пише в папката „" +
                   m_shown + "“, махнете я и опитайте отново.";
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

void PictureFolder::undo() {
    for (const fs::path& file : m_written)
        platform::remove_file(file);
    m_written.clear();
    // Only an empty folder goes: whatever someone else put in it stays.
    if (m_created && platform::remove_empty_folder(m_folder))
        m_created = false;
}

} // namespace kiv::app
