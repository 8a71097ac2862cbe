#pragma once

#include <cstddef>
#include <string_view>

namespace kiv::results {

// The deepest nesting of arrays and objects in JSON text, counted outside
// strings; stops counting once past limit, so a hostile file costs one pass.
std::size_t json_depth(std::string_view text, std::size_t limit);

} // namespace kiv::results
