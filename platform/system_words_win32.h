#pragma once
// What Windows says of an error code, in the user's language, as UTF-8 without
// the line end FormatMessage adds: the detail of a message that names the
// system's own words.

#include <string>

namespace kiv::platform {

std::string system_words(unsigned long error);

} // namespace kiv::platform
