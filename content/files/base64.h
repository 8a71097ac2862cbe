#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

// Base64 (RFC 4648) as XML files carry binary files in it: white space
// anywhere is skipped, '=' pads the end.
namespace kiv::content::files {

struct Base64Error {
    // The offset in the text of the first character that is not base64, or
    // of the end where the text stops short of a whole group.
    std::size_t offset = 0;
};

// How many bytes a text decodes to at most, counted before it is decoded,
// so that a limit is checked before any memory is taken.
std::size_t base64_decoded_size(std::string_view text);

std::variant<std::vector<std::uint8_t>, Base64Error> decode_base64(std::string_view text);

} // namespace kiv::content::files
