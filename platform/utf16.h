#pragma once

#include <string>
#include <string_view>

namespace kiv::platform {

// The models keep their texts in UTF-8; the W functions of Windows take
// UTF-16. Every text crosses between the two here and nowhere else.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

} // namespace kiv::platform
