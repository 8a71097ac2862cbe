#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::content {

// The numeric reading of a text: leading blanks skipped, then an optional sign
// and the decimal number that follows (digits with an optional decimal
// point); the first other character ends it. No leading number reads as 0.
double read_number(std::string_view text);

// A number as a signed 16-bit integer: rounded to the nearest, halves to the
// even neighbour, and held at the ends of the range instead of overflowing.
std::int16_t to_int16(double value);

// A number as a whole number of twips or points, rounded like to_int16 but
// in the range of int.
int to_int(double value);

// Decimal digits, no leading zeros or spaces, a minus sign when negative.
std::string decimal(long long value);

// A count with its noun, as Bulgarian agrees them: the singular for one, the
// plural (or the counted form of a masculine noun) for every other number:
// counted(1, "двойка", "двойки") is "1 двойка", counted(2, "въпрос",
// "въпроса") is "2 въпроса".
std::string counted(long long count, std::string_view one, std::string_view many);

} // namespace kiv::content
