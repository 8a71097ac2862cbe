#include "content/files/windows_1251_text.h"

#include "platform/windows_1251.h"

namespace kiv::content::files {
namespace {

// А to я, Ё and ё, І and і: the letters of the Bulgarian, Russian and
// Ukrainian alphabets that Excel saves in 1251.
bool is_cyrillic_letter(unsigned char b) {
    return b >= 0xC0 || b == 0xA8 || b == 0xB8 || b == 0xB2 || b == 0xB3;
}

bool is_latin_letter(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

} // namespace

std::optional<std::string> cyrillic_from_windows_1251(std::string_view bytes) {
    std::size_t beyond_ascii = 0;
    std::size_t letters = 0;
    std::size_t beside_latin = 0;
    std::size_t in_words = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            continue;
        ++beyond_ascii;
        if (!is_cyrillic_letter(b))
            continue;
        ++letters;
        const bool latin_before =
            i > 0 && is_latin_letter(static_cast<unsigned char>(bytes[i - 1]));
        const bool latin_after =
            i + 1 < bytes.size() && is_latin_letter(static_cast<unsigned char>(bytes[i + 1]));
        beside_latin += latin_before || latin_after ? 1 : 0;
        const bool cyrillic_before =
            i > 0 && is_cyrillic_letter(static_cast<unsigned char>(bytes[i - 1]));
        const bool cyrillic_after =
            i + 1 < bytes.size() && is_cyrillic_letter(static_cast<unsigned char>(bytes[i + 1]));
        in_words += cyrillic_before || cyrillic_after ? 1 : 0;
    }
    // Four in five bytes beyond ASCII letters (the rest quotes, dashes, №),
    // most of them beside another (words, not stray bytes), and hardly one
    // of them inside a Latin word.
    if (letters == 0 || letters * 5 < beyond_ascii * 4 || in_words * 2 < letters ||
        beside_latin * 10 > letters)
        return std::nullopt;
    return platform::utf8_from_windows_1251(bytes);
}

} // namespace kiv::content::files
