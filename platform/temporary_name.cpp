#include "platform/temporary_name.h"

#include <random>
#include <string>

namespace kiv::platform {

std::filesystem::path temporary_name(const std::filesystem::path& target) {
    // random_device draws from the system (getrandom on Linux, rand_s on
    // Windows), not from a seeded sequence another process could repeat.
    std::random_device device;
    static constexpr char digits[] = "0123456789abcdef";
    std::string random;
    for (int word = 0; word < 3; ++word) {
        std::uint32_t bits = device();
        for (int i = 0; i < 8; ++i, bits >>= 4)
            random += digits[bits & 0xF];
    }
    std::filesystem::path name = target.filename();
    name = std::filesystem::path(".") += name;
    name += "." + random + ".kiv-tmp";
    return target.parent_path() / name;
}

} // namespace kiv::platform
