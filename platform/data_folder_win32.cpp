/*
 * Asks the shell for the user's local application data folder and names Kiv's folder in it, or
 * gives an empty path.
 */
#include "platform/data_folder.h"

#include <windows.h>
// These need the types windows.h defines.
#include <knownfolders.h>
#include <shlobj.h>

namespace kiv::platform {

std::filesystem::path local_data_folder() {
    PWSTR folder = nullptr;
    std::filesystem::path result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &folder)))
        result = std::filesystem::path(folder) / L"Kiv";
    // Called on failure too, as the shell asks; freeing null does nothing.
    CoTaskMemFree(folder);
    return result;
}

} // namespace kiv::platform
