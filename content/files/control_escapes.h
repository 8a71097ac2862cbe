#pragma once
// Text from a file, made safe to show: a terminal obeys control characters
// (an ESC can retitle or clear it), a C string ends at a NUL, and a message
// box draws neither. Each one is shown as \u001B instead, and a byte that is
// not UTF-8 as \x9B.

#include <string>
#include <string_view>

namespace kiv::content::files {

// text with every C0 control (NUL to U+001F), DEL and C1 control (U+0080 to
// U+009F) written as \uXXXX, every byte that is not part of well-formed UTF-8
// as \xXX, and everything else as it was.
std::string escape_controls(std::string_view text);

} // namespace kiv::content::files
