/*
 * Reads numbers from text and writes them back. read_number takes the leading decimal of a text,
 * and to_int16 and to_int round halves to the even neighbour and hold the result at the ends of
 * their range. decimal writes a count as plain digits, and counted follows it with a noun form
 * chosen by whether the count is one.
 */
#include "content/numbers.h"

#include <cmath>
#include <limits>

namespace kiv::content {

double read_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    double sign = 1.0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            sign = -1.0;
        ++i;
    }
    double value = 0.0;
    bool seen_point = false;
    double scale = 1.0;
    // Digits after the point add ever smaller tenths. A second point, an exponent or any other
    // character ends the number, so "1.2.3" reads 1.2 and "1e3" reads 1.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (seen_point) {
                scale /= 10.0;
                value += (c - '0') * scale;
            } else {
                value = value * 10.0 + (c - '0');
            }
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
    }
    return sign * value;
}

namespace {
double round_half_even(double value) {
    // nearbyint follows the default rounding mode, which is to nearest, ties to even.
    return std::nearbyint(value);
}
} // namespace

std::int16_t to_int16(double value) {
    if (std::isnan(value))
        return 0;
    const double r = round_half_even(value);
    // Infinities land here too, since nearbyint keeps them infinite and they clamp to the ends.
    // For example, 40000.0 gives 32767 and 2.5 gives 2.
    if (r <= std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    if (r >= std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(r);
}

int to_int(double value) {
    if (std::isnan(value))
        return 0;
    const double r = round_half_even(value);
    if (r <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (r >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

std::string decimal(long long value) {
    return std::to_string(value);
}

std::string counted(long long count, std::string_view one, std::string_view many) {
    // Only exactly one takes the singular; 0 and negative counts take the other form.
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

} // namespace kiv::content
