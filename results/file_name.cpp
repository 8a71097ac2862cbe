/*
 * Builds record file names that Windows, ext4 and NTFS accept. A learner's name becomes a bounded,
 * valid UTF-8 part, with refused characters replaced and device names escaped, then joined with
 * the finishing time and a short statement id. utf8_length decides, character by character, what
 * is kept, and is_reserved_device checks the finished part.
 */
#include "results/file_name.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace kiv::results {

namespace {

// The length of the UTF-8 sequence starting at text[i], 0 when it is not a
// valid one (overlong forms and surrogates included).
std::size_t utf8_length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    std::size_t n = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (c < 0x80)
        return 1;
    // Example: "é" is C3 A9; C3 gives n 2 and code 3, A9 adds its low six bits to make 0xE9, which
    // passes every check below, so the result is 2.
    if ((c & 0xe0) == 0xc0) {
        n = 2, min = 0x80, code = c & 0x1fu;
    } else if ((c & 0xf0) == 0xe0) {
        n = 3, min = 0x800, code = c & 0x0fu;
    } else if ((c & 0xf8) == 0xf0) {
        n = 4, min = 0x10000, code = c & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of text is invalid, and the loop never reads past the end.
    if (i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3fu);
    }
    // A code below min is an overlong form, such as C0 80 for U+0000.
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    // C1 control characters (U+0080 to U+009F) are control characters too.
    if (code < 0xa0)
        return 0;
    return n;
}

bool is_reserved_device(std::string_view part) {
    // Windows takes these as devices whatever extension follows them.
    const std::string_view base = part.substr(0, part.find('.'));
    // Example: "con.txt" gives base "con" and upper "CON", which is reserved.
    std::string upper(base);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    while (!upper.empty() && upper.back() == ' ')
        upper.pop_back();
    static constexpr std::array<std::string_view, 5> fixed{"CON", "PRN", "AUX", "NUL", "CONIN$"};
    if (std::find(fixed.begin(), fixed.end(), upper) != fixed.end() || upper == "CONOUT$")
        return true;
    if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
        upper[3] >= '0' && upper[3] <= '9')
        return true;
    // COM¹, COM², COM³ and LPT¹... are devices as well.
    if (upper.size() == 5 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
        static_cast<unsigned char>(upper[3]) == 0xc2) {
        const unsigned char d = static_cast<unsigned char>(upper[4]);
        return d == 0xb9 || d == 0xb2 || d == 0xb3;
    }
    return false;
}

} // namespace

std::string safe_name_part(std::string_view name) {
    std::string part;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t n = utf8_length(name, i);
        // An invalid byte becomes one '_' and is skipped alone, so the next byte is tried as a new
        // start; this '_' bypasses the length check.
        if (n == 0) {
            part += '_';
            ++i;
            continue;
        }
        // Stops before a character that would cross name_part_bytes, so no character is cut in
        // half: 79 bytes followed by a two-byte letter leaves 79.
        if (part.size() + n > name_part_bytes)
            break;
        const char c = name[i];
        if (n == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7f ||
                       std::string_view("<>:\"/\\|?* ").find(c) != std::string_view::npos))
            part += '_';
        else
            part.append(name.substr(i, n));
        i += n;
    }
    if (part.size() > name_part_bytes)
        part.resize(name_part_bytes); // only '_' stand at the end here
    // Dots can still end the part here; spaces are already '_'.
    while (!part.empty() && (part.back() == '.' || part.back() == ' '))
        part.pop_back();
    if (part.empty())
        return "_";
    // Checked after trimming, so "CON." is seen as CON and becomes "_CON".
    if (is_reserved_device(part))
        part.insert(0, "_");
    return part;
}

std::string record_file_name(Clock::time_point ended, std::string_view learner,
                             std::string_view statement_id) {
    // The time comes first so that names sort by when the attempt ended.
    return file_time_utc(ended) + "-" + safe_name_part(learner) + "-" +
           std::string(statement_id.substr(0, 8)) + ".json";
}

} // namespace kiv::results
