#include "frontends/win32/screen_fonts.h"

#include "frontends/win32/native.h"
#include "platform/utf16.h"

#include <optional>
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

std::vector<std::string> enumerate_families() {
    std::set<std::wstring> names;
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET; // every family, once per character set
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, add_family, reinterpret_cast<LPARAM>(&names), 0);
    ReleaseDC(nullptr, screen);
    std::vector<std::string> list;
    list.reserve(names.size());
    for (const auto& name : names)
        list.push_back(platform::narrow(name));
    return list;
}

// Asks the system on first use only: the list is needed when the colour
// dialog opens, not to start the program.
class SystemScreenFonts final : public ScreenFonts {
public:
    [[nodiscard]] int count() const override { return static_cast<int>(names().size()); }
    [[nodiscard]] std::string name(int index) const override {
        return index >= 0 && index < count() ? names()[static_cast<std::size_t>(index)]
                                             : std::string();
    }

private:
    const std::vector<std::string>& names() const {
        if (!m_names)
            m_names = enumerate_families();
        return *m_names;
    }
    mutable std::optional<std::vector<std::string>> m_names;
};

} // namespace

std::shared_ptr<const ScreenFonts> system_screen_fonts() {
    return std::make_shared<SystemScreenFonts>();
}

} // namespace kiv::toolkit::win32
