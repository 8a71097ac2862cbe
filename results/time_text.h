#pragma once
// Times as records write them: RFC 3339 in UTC and ISO 8601 durations.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::results {

using Clock = std::chrono::system_clock;

// "2026-12-13T08:05:09.042Z": milliseconds, always UTC.
std::string rfc3339_utc(Clock::time_point t);
// "20261213T080509Z", for file names: sorts by time, no ':' (Windows refuses it).
std::string file_time_utc(Clock::time_point t);
// Reads what rfc3339_utc writes, and any RFC 3339 time with an offset.
std::optional<Clock::time_point> parse_rfc3339(std::string_view text);

// "PT1H2M3.04S": hours, minutes and seconds to the hundredth; a negative span
// (a clock set back during the test) is written as no time at all.
std::string iso8601_duration(Clock::duration d);
// Reads a duration of days, hours, minutes and seconds (what the writer writes
// and what other tools write for short spans); years, months and weeks are
// not taken, as their length varies.
std::optional<double> parse_iso8601_seconds(std::string_view text);

} // namespace kiv::results
