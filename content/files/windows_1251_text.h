#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kiv::content::files {

// Bytes that are not UTF-8 read as Cyrillic text in the Windows code page
// 1251, as old Excel saves a CSV in a Bulgarian Windows: given as UTF-8 when
// the bytes beyond ASCII are mostly Cyrillic letters standing in words of
// their own (not one letter inside a Latin word, as Latin-1's "Île" would
// read), nothing otherwise. A byte keeps its place: lines and columns of the
// UTF-8 text are those of the file.
std::optional<std::string> cyrillic_from_windows_1251(std::string_view bytes);

} // namespace kiv::content::files
