#include "content/files/control_escapes.h"

#include "content/files/text_checks.h"

namespace kiv::content::files {
namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

void append_escape(std::string& out, unsigned code) {
    out += "\\u00";
    out += hex_digits[(code >> 4) & 0xF];
    out += hex_digits[code & 0xF];
}

// Valid UTF-8, its controls shown.
void append_valid(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            append_escape(out, byte);
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080 to U+009F: CSI (U+009B) and its kin in two bytes.
            append_escape(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
}

} // namespace

std::string escape_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t bad = invalid_utf8_offset(text);
        append_valid(out, text.substr(0, bad));
        if (bad == std::string_view::npos)
            break;
        // A byte that is no UTF-8: a terminal in an 8-bit mode would take
        // 0x9B for CSI, so it is shown by its value.
        const auto byte = static_cast<unsigned char>(text[bad]);
        out += "\\x";
        out += hex_digits[byte >> 4];
        out += hex_digits[byte & 0xF];
        text.remove_prefix(bad + 1);
    }
    return out;
}

} // namespace kiv::content::files
