/*
 * Decodes base64 text into bytes, skipping blanks and accepting '=' only as padding at the end.
 * base64_decoded_size counts the digits first, so the vector is reserved once and a caller can
 * check a size limit before decoding. decode_base64 then packs each digit's 6 bits into a group,
 * emits three bytes per four digits, and finally turns a tail of two or three digits into one or
 * two bytes.
 */
#include "content/files/base64.h"

namespace kiv::content::files {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int digit_value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::size_t base64_decoded_size(std::string_view text) {
    std::size_t digits = 0;
    for (const char c : text)
        digits += digit_value(c) >= 0;
    // Padding and blanks are not digits. For example, 10 digits give 10/4*3 = 6 bytes plus 10%4-1
    // = 1, so 7 in all; a remainder of 1 adds nothing, since 6 bits make no byte.
    return digits / 4 * 3 + (digits % 4 == 0 ? 0 : digits % 4 - 1);
}

std::variant<std::vector<std::uint8_t>, Base64Error> decode_base64(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(base64_decoded_size(text));
    std::uint32_t group = 0;
    int in_group = 0;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_blank(c))
            continue;
        if (c == '=') {
            // One '=' after three digits, two after two, then only blanks.
            if (in_group < 2 || in_group + padding >= 4)
                return Base64Error{i};
            ++padding;
            continue;
        }
        const int value = digit_value(c);
        // A digit after any '=' fails, so padding can only end the text, with blanks after it at
        // most.
        if (value < 0 || padding > 0)
            return Base64Error{i};
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++in_group == 4) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            in_group = 0;
        }
    }
    // A lone digit holds only 6 bits. Padding, when given, must complete the group to four; a tail
    // of two or three digits with no padding is accepted.
    if (in_group == 1 || (padding > 0 && in_group + padding != 4))
        return Base64Error{text.size()};
    // Two digits hold 12 bits: shifting by 4 drops the 4 spare bits and leaves one byte. Three
    // digits hold 18 bits: shifts of 10 and 2 give two bytes, and 2 bits are dropped.
    if (in_group == 2) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (in_group == 3) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return bytes;
}

} // namespace kiv::content::files
