/*
 * Resolves a path with realpath, which allocates its result; the unique_ptr frees it with free,
 * and a failing realpath gives nothing.
 */
#include "platform/final_path.h"

#include <cstdlib>
#include <memory>

namespace kiv::platform {

std::optional<std::filesystem::path> final_path(const std::filesystem::path& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved)
        return std::nullopt;
    return std::filesystem::path(resolved.get());
}

} // namespace kiv::platform
