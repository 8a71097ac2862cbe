#include "platform/windows_1251.h"

#include <climits>
#include <memory>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

namespace kiv::platform {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

} // namespace

std::optional<std::string> utf8_from_windows_1251(std::string_view bytes) {
    // 0x98 is no character of 1251, whatever a table makes of it.
    if (bytes.find('\x98') != std::string_view::npos || bytes.size() > INT32_MAX / 3)
        return std::nullopt;
    if (bytes.empty())
        return std::string();
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterCloser> from(ucnv_open("windows-1251", &status));
    if (U_FAILURE(status))
        return std::nullopt;
    // A byte without a character stops the conversion instead of becoming a
    // substitute, as MB_ERR_INVALID_CHARS does on Windows.
    ucnv_setToUCallBack(from.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const auto size = static_cast<int32_t>(bytes.size());
    // One UTF-16 unit a byte, and at most three UTF-8 bytes a unit.
    std::u16string wide(bytes.size(), u'\0');
    const int32_t units = ucnv_toUChars(from.get(), wide.data(), size, bytes.data(), size, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    std::string out(static_cast<std::size_t>(units) * 3, '\0');
    int32_t length = 0;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, wide.data(), units, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

} // namespace kiv::platform
