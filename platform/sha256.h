#pragma once
// The SHA-256 of the platform's cryptography (OpenSSL libcrypto / BCrypt).

#include <string>
#include <string_view>

namespace kiv::platform {

// SHA-256 of bytes as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);

} // namespace kiv::platform
