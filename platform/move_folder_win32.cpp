/*
 * Renames a folder on Windows without replacing anything at the target, through MoveFileExW on
 * long paths, reporting a taken name as Exists and any other failure with the system's message.
 */
#include "platform/long_path_win32.h"
#include "platform/move_folder.h"

#include <system_error>
#include <windows.h>

namespace kiv::platform {

MoveResult move_folder_no_replace(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on anything at `to`.
    if (MoveFileExW(long_path(from).c_str(), long_path(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return {MoveOutcome::Moved, {}};
    const DWORD error = GetLastError();
    // system_category turns the Windows error code into its message text.
    const std::error_code code(static_cast<int>(error), std::system_category());
    return {error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? MoveOutcome::Exists
                                                                        : MoveOutcome::Failed,
            code.message()};
}

} // namespace kiv::platform
