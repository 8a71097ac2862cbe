#pragma once
// Times as records write them: RFC 3339 in UTC and ISO 8601 durations.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::results {

using Clock = std::chrono::system_clock;

// What a record's times may be. A clock's time point counts nanoseconds in 64
// bits, which ends in 2262; the years read stop well before, so no sum of a
// time and a duration read can overflow it.
namespace time_limits {
inline constexpr int first_year = 1970;
inline constexpr int last_year = 2200;
// A test left open for a week is still one sitting; a longer span is a clock
// set forward while it ran, and is not written.
inline constexpr std::chrono::seconds longest_duration{7 * 24 * 3600};
} // namespace time_limits

// "2026-12-13T08:05:09.042Z": milliseconds, always UTC.
std::string rfc3339_utc(Clock::time_point t);
// "20261213T080509Z", for file names: sorts by time, no ':' (Windows refuses it).
std::string file_time_utc(Clock::time_point t);
// Reads what rfc3339_utc writes, and any RFC 3339 time with an offset, in the
// years of time_limits.
std::optional<Clock::time_point> parse_rfc3339(std::string_view text);

// "PT1H2M3.04S": hours, minutes and seconds to the hundredth; a negative span
// (a clock set back during the test) is written as no time at all.
std::string iso8601_duration(Clock::duration d);
// Reads a duration of days, hours, minutes and seconds (what the writer writes
// and what other tools write for short spans); years, months and weeks are
// not taken, as their length varies. Nothing beyond
// time_limits::longest_duration.
std::optional<double> parse_iso8601_seconds(std::string_view text);

} // namespace kiv::results
