/*
 * Routes a GUI program's UTF-8 text to its own standard handle when the parent redirected it, else
 * to the parent's console. The console is attached and opened at most once per process, and
 * write_handle picks wide console output or byte writes by what the handle is.
 */
#include "app/win32/console.h"

#include "platform/utf16.h"

#include <algorithm>
#include <windows.h>

namespace kiv::app {

namespace {

// Null, invalid or untyped handles fail here, so the text falls through to the parent's console.
bool usable(HANDLE h) {
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

// The parent's console, opened once; null when there is none.
HANDLE parent_console() {
    static const HANDLE console = [] {
        // ERROR_ACCESS_DENIED means a console is already attached, and that one is still opened.
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
            return HANDLE{nullptr};
        // A GUI program's standard handles stay unset after attaching: the
        // console's screen buffer is opened by its name.
        const HANDLE h =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        return h == INVALID_HANDLE_VALUE ? HANDLE{nullptr} : h;
    }();
    return console;
}

bool write_handle(HANDLE h, const std::string& utf8) {
    DWORD mode = 0;
    if (GetConsoleMode(h, &mode)) {
        const std::wstring wide = platform::widen(utf8);
        DWORD written = 0;
        return WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
               0;
    }
    std::size_t done = 0;
    while (done < utf8.size()) {
        DWORD written = 0;
        // Slices of at most 1 MiB; a write of zero bytes counts as failure, so the loop cannot
        // spin.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(utf8.size() - done, 1u << 20));
        if (!WriteFile(h, utf8.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

bool write_out(const std::string& utf8, bool error_stream) {
    if (utf8.empty())
        return true;
    const HANDLE redirected = GetStdHandle(error_stream ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (usable(redirected))
        return write_handle(redirected, utf8);
    const HANDLE console = parent_console();
    return console != nullptr && write_handle(console, utf8);
}

} // namespace kiv::app
