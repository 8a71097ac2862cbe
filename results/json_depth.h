#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kiv::results {

// Where JSON text first nests deeper than limit: the offset of the '[' or
// '{' one level past it, counted outside strings. Counting stops there, so a
// hostile file costs one pass at most.
std::optional<std::size_t> json_too_deep_at(std::string_view text, std::size_t limit);

} // namespace kiv::results
