#include "toolkit/win32/screen_fonts.h"

#include "toolkit/win32/native.h"
#include "toolkit/win32/utf.h"

#include <set>
#include <string>
#include <vector>

namespace kiv::toolkit::win32 {
namespace {

int CALLBACK add_family(const LOGFONTW* font, const TEXTMETRICW* /*metrics*/, DWORD /*type*/,
                        LPARAM names) {
    // Names starting with '@' are the vertical variants of East Asian fonts.
    if (font->lfFaceName[0] != L'@')
        reinterpret_cast<std::set<std::wstring>*>(names)->insert(font->lfFaceName);
    return 1;
}

} // namespace

std::shared_ptr<const ScreenFonts> system_screen_fonts() {
    std::set<std::wstring> names;
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET; // every family once per character set
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, add_family, reinterpret_cast<LPARAM>(&names), 0);
    ReleaseDC(nullptr, screen);

    std::vector<std::string> list;
    list.reserve(names.size());
    for (const auto& name : names)
        list.push_back(narrow(name));
    return std::make_shared<FixedScreenFonts>(std::move(list));
}

} // namespace kiv::toolkit::win32
