#pragma once
// Randomness from the operating system, for the ids of records.

#include <cstdint>
#include <span>
#include <string>

namespace kiv::platform {

// Cryptographically random bytes (getrandom / BCryptGenRandom). Aborts if the
// system has none to give: an id that might repeat is worse than no record.
void random_bytes(std::span<std::uint8_t> out);

// A version-4 UUID, lower case, 36 characters.
std::string new_uuid();

} // namespace kiv::platform
