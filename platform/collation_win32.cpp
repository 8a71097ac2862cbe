#include "platform/collation.h"
#include "platform/utf16.h"

#include <windows.h>

namespace kiv::platform {
namespace {

std::wstring g_locale; // empty: the user's default

int compare_in(const wchar_t* locale, DWORD flags, const std::wstring& a, const std::wstring& b) {
    // Case does not count; letters and accents do, as the sorted lists expect.
    return CompareStringEx(locale, NORM_IGNORECASE | flags, a.c_str(), static_cast<int>(a.size()),
                           b.c_str(), static_cast<int>(b.size()), nullptr, nullptr, 0);
}

int compare(DWORD flags, std::string_view a, std::string_view b) {
    const std::wstring wa = widen(a);
    const std::wstring wb = widen(b);
    int r =
        compare_in(g_locale.empty() ? LOCALE_NAME_USER_DEFAULT : g_locale.c_str(), flags, wa, wb);
    if (r == 0 && !g_locale.empty()) // a locale this Windows does not know
        r = compare_in(LOCALE_NAME_USER_DEFAULT, flags, wa, wb);
    if (r == 0)
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    return r - CSTR_EQUAL; // CSTR_LESS_THAN 1, CSTR_EQUAL 2, CSTR_GREATER_THAN 3
}

} // namespace

int collate(std::string_view a, std::string_view b) {
    return compare(0, a, b);
}

int collate_numbers(std::string_view a, std::string_view b) {
    return compare(SORT_DIGITSASNUMBERS, a, b);
}

void set_collation_locale(const std::string& locale) {
    // Windows names locales with a hyphen ("bg-BG"); ICU-style names use an
    // underscore.
    std::wstring name = widen(locale);
    for (auto& ch : name)
        if (ch == L'_')
            ch = L'-';
    g_locale = std::move(name);
}

} // namespace kiv::platform
