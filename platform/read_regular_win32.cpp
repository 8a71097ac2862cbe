#include "platform/long_path_win32.h"
#include "platform/read_regular.h"

#include <windows.h>

namespace kiv::platform {
namespace {

class Handle {
public:
    explicit Handle(HANDLE h) : m_h(h) {}
    ~Handle() {
        if (m_h != INVALID_HANDLE_VALUE)
            CloseHandle(m_h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_h; }

private:
    HANDLE m_h;
};

RegularRead read_opened(const std::filesystem::path& path, std::size_t max_bytes,
                        std::string& bytes, DWORD follow) {
    bytes.clear();
    // With FILE_FLAG_OPEN_REPARSE_POINT the reparse point itself, not what it
    // points to: a symbolic link or a junction is opened as what it is and
    // refused below. A folder is opened
    // too (backup semantics), to be told apart from a file that cannot be read.
    const Handle file(CreateFileW(long_path(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, follow | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? RegularRead::Missing
                   : RegularRead::Unreadable;
    }
    // A pipe or a device is no disk file.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return RegularRead::NotRegular;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info))
        return RegularRead::Unreadable;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return RegularRead::IsLink;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return RegularRead::NotRegular;
    const unsigned long long guess =
        (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // The size now is a guess, as the file may grow while it is read.
    std::size_t chunk = guess == 0          ? 65536
                        : guess < max_bytes ? static_cast<std::size_t>(guess) + 1
                                            : max_bytes + 1;
    std::size_t size = 0;
    for (;;) {
        bytes.resize(size + chunk);
        DWORD got = 0;
        const DWORD asked = chunk > 0x40000000 ? 0x40000000 : static_cast<DWORD>(chunk);
        if (!ReadFile(file.get(), bytes.data() + size, asked, &got, nullptr)) {
            bytes.clear();
            return RegularRead::Unreadable;
        }
        if (got == 0)
            break;
        size += got;
        if (size > max_bytes) {
            bytes.clear();
            return RegularRead::TooLarge;
        }
        bytes.resize(size);
        chunk = 65536;
    }
    bytes.resize(size);
    return RegularRead::Read;
}

} // namespace

RegularRead read_regular(const std::filesystem::path& path, std::size_t max_bytes,
                         std::string& bytes) {
    return read_opened(path, max_bytes, bytes, FILE_FLAG_OPEN_REPARSE_POINT);
}

RegularRead read_file(const std::filesystem::path& path, std::size_t max_bytes,
                      std::string& bytes) {
    return read_opened(path, max_bytes, bytes, 0);
}

} // namespace kiv::platform
