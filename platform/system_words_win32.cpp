/*
 * Asks FormatMessageW to allocate the system's text for an error code, converts it to UTF-8, frees
 * the buffer and trims trailing line ends; a code with no text gives an empty string.
 */
#include "platform/system_words_win32.h"

#include "platform/utf16.h"

#include <windows.h>

namespace kiv::platform {

std::string system_words(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string words;
    if (length > 0 && text != nullptr)
        words = narrow(std::wstring_view(text, length));
    LocalFree(text);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r'))
        words.pop_back();
    return words;
}

} // namespace kiv::platform
