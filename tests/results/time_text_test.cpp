// Times in records: RFC 3339 UTC and ISO 8601 durations, written and read.

#include "results/time_text.h"

#include <gtest/gtest.h>

namespace kiv::results {
namespace {

using namespace std::chrono;

// The written form keeps three fraction digits and ends in Z; the file form drops the separators
// and the fraction. Reading converts any offset to UTC: +02:00 two hours ahead, on the next day
// and month, names the same instant, and so does a fraction with a seventh digit.
TEST(TimeText, TimesAreWrittenInUtcAndReadBackWithAnyOffset) {
    const auto t = time_point_cast<Clock::duration>(sys_days{year{2026} / 2 / 28} + hours{23} +
                                                    minutes{59} + seconds{58} + milliseconds{7});
    EXPECT_EQ(rfc3339_utc(t), "2026-02-28T23:59:58.007Z");
    EXPECT_EQ(file_time_utc(t), "20260228T235958Z");
    EXPECT_EQ(parse_rfc3339(rfc3339_utc(t)), t);
    EXPECT_EQ(parse_rfc3339("2026-03-01T01:59:58.007+02:00"), t);
    EXPECT_EQ(parse_rfc3339("2026-02-28T23:59:58.0070001Z"), t);
    // Refused: an empty string, a day past the month's end, hour 24, a date alone, a time with no
    // offset, a dot with no digits, a one-digit offset hour, the compact file form, trailing text,
    // and years outside the accepted range.
    for (const char* bad : {"", "2026-02-30T00:00:00Z", "2026-02-28T24:00:00Z", "2026-02-28",
                            "2026-02-28T23:59:58", "2026-02-28T23:59:58.Z",
                            "2026-02-28T23:59:58+2:00", "20260228T235958Z", "2026-02-28T23:59:58Zx",
                            // Outside the years a record may name: 9999 overflows the clock.
                            "9999-12-31T23:59:59Z", "0001-01-01T00:00:00Z", "1969-12-31T23:59:59Z",
                            "2201-01-01T00:00:00Z"})
        EXPECT_FALSE(parse_rfc3339(bad)) << bad;
    // The ends of those years, with the offsets that carry them across.
    EXPECT_EQ(parse_rfc3339("1970-01-01T00:00:00+01:00"),
              time_point_cast<Clock::duration>(sys_days{year{1969} / 12 / 31} + hours{23}));
    // The year bounds apply to the year as written, before the offset. A second of 60 rolls the
    // minute over, and -23:59 then carries the instant into a year that is refused when written
    // directly.
    EXPECT_EQ(
        parse_rfc3339("2200-12-31T23:59:60-23:59"),
        time_point_cast<Clock::duration>(sys_days{year{2201} / 1 / 1} + hours{23} + minutes{59}));
}

// Durations are cut, not rounded, to hundredths, so 3049 ms is written 3.04. Minutes appear
// whenever hours do, even as 0M, and a negative span is written as zero.
TEST(TimeText, DurationsToTheHundredth) {
    struct Case {
        Clock::duration d;
        const char* text;
    };
    const Case cases[] = {{milliseconds{0}, "PT0.00S"},
                          {milliseconds{3049}, "PT3.04S"},
                          {minutes{12} + milliseconds{3040}, "PT12M3.04S"},
                          {hours{2} + seconds{5}, "PT2H0M5.00S"},
                          {-seconds{5}, "PT0.00S"}};
    for (const Case& c : cases) {
        EXPECT_EQ(iso8601_duration(c.d), c.text);
        // Every written text must also read back.
        ASSERT_TRUE(parse_iso8601_seconds(c.text)) << c.text;
    }
    EXPECT_DOUBLE_EQ(*parse_iso8601_seconds("PT2H0M5.00S"), 7205.0);
    EXPECT_DOUBLE_EQ(*parse_iso8601_seconds("P1DT1S"), 86401.0);
    for (const char* bad :
         {"", "P", "PT", "PT5", "P5S", "PT1M2H3", "P1Y", "PTT1S", "PT1.2.3S", "T1S",
          // Longer than a week: past the limit, then past what a clock holds.
          "P7DT0.01S", "PT168H1S", "P365D", "PT99999999999999999999999999999999999S",
          "P99999999999999999999999999999999999D"})
        EXPECT_FALSE(parse_iso8601_seconds(bad)) << bad;
    // The one-week limit is inclusive: P7D and PT167H59M60S both give 604800 seconds, while one
    // hundredth more is refused.
    EXPECT_DOUBLE_EQ(*parse_iso8601_seconds("P7D"), 7 * 86400.0);
    EXPECT_DOUBLE_EQ(*parse_iso8601_seconds("PT167H59M60S"), 7 * 86400.0);
}

} // namespace
} // namespace kiv::results
