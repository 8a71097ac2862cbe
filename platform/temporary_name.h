#pragma once
// The name of the temporary file beside a target, shared by the writers of
// both platforms.

#include <filesystem>

namespace kiv::platform {

// A hidden name in target's folder with 96 random bits in it, so that no one
// can plant a link at it beforehand: ".NAME.XXXXXXXXXXXXXXXXXXXXXXXX.kiv-tmp".
std::filesystem::path temporary_name(const std::filesystem::path& target);

} // namespace kiv::platform
