/*
 * Converts between clock time points and the text forms records use. parts_of breaks a time point
 * into calendar and clock fields with std::chrono, and both writers format those fields with
 * snprintf. parse_rfc3339 reads fixed-width fields through the number and expect helpers, which
 * consume from the front of a string_view. The two duration functions write and read ISO 8601
 * spans, and both parsers return nullopt for any input they do not accept.
 */
#include "results/time_text.h"

#include <charconv>
#include <cstdio>

namespace kiv::results {

namespace {

std::string two(long long v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

struct Parts {
    int year;
    unsigned month, day;
    long long hours, minutes, seconds, millis;
};

Parts parts_of(Clock::time_point t) {
    using namespace std::chrono;
    // Flooring to milliseconds and then days keeps in_day within 0 to 24 hours, even for times
    // before 1970.
    const auto ms = floor<milliseconds>(t);
    const auto day = floor<days>(ms);
    const year_month_day ymd{day};
    const auto in_day = ms - day;
    const hh_mm_ss<milliseconds> hms{in_day};
    return {static_cast<int>(ymd.year()),
            static_cast<unsigned>(ymd.month()),
            static_cast<unsigned>(ymd.day()),
            hms.hours().count(),
            hms.minutes().count(),
            hms.seconds().count(),
            hms.subseconds().count()};
}

// All width characters are checked to be digits first, so from_chars always reads exactly width
// digits. On failure nothing is consumed.
bool number(std::string_view& text, std::size_t width, int& out) {
    if (text.size() < width)
        return false;
    for (std::size_t i = 0; i < width; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    std::from_chars(text.data(), text.data() + width, out);
    text.remove_prefix(width);
    return true;
}

bool expect(std::string_view& text, char c) {
    // For 'T', lowercase t and a space are also accepted as the date-time separator.
    if (text.empty() || (text[0] != c && !(c == 'T' && (text[0] == 't' || text[0] == ' '))))
        return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

std::string rfc3339_utc(Clock::time_point t) {
    const Parts p = parts_of(t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", p.year, p.month,
                  p.day, p.hours, p.minutes, p.seconds, p.millis);
    return buf;
}

std::string file_time_utc(Clock::time_point t) {
    const Parts p = parts_of(t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02u%02uT%02lld%02lld%02lldZ", p.year, p.month, p.day,
                  p.hours, p.minutes, p.seconds);
    return buf;
}

std::optional<Clock::time_point> parse_rfc3339(std::string_view text) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Each field has a fixed width, so "2026-12-13T08:05:09" is consumed exactly up to the
    // optional fraction.
    if (!number(text, 4, y) || !expect(text, '-') || !number(text, 2, mo) || !expect(text, '-') ||
        !number(text, 2, d) || !expect(text, 'T') || !number(text, 2, h) || !expect(text, ':') ||
        !number(text, 2, mi) || !expect(text, ':') || !number(text, 2, s))
        return std::nullopt;
    // Before any sum: year 9999 in nanoseconds is past what the clock holds.
    if (y < time_limits::first_year || y > time_limits::last_year)
        return std::nullopt;
    long long fraction_ms = 0;
    if (!text.empty() && text[0] == '.') {
        text.remove_prefix(1);
        // Up to nine fraction digits are accepted, but only the first three count: ".04219" gives
        // 42 ms, and ".5" is padded to 500 ms.
        int digits = 0;
        while (!text.empty() && text[0] >= '0' && text[0] <= '9') {
            if (digits < 3)
                fraction_ms = fraction_ms * 10 + (text[0] - '0');
            ++digits;
            text.remove_prefix(1);
        }
        if (digits == 0 || digits > 9)
            return std::nullopt;
        for (int i = digits; i < 3; ++i)
            fraction_ms *= 10;
    }
    long long offset_minutes = 0;
    // Whatever follows the seconds and fraction must be exactly a Z or a six-character ±hh:mm
    // offset, with nothing after it.
    if (text == "Z" || text == "z") {
        text = {};
    } else if (text.size() == 6 && (text[0] == '+' || text[0] == '-')) {
        const int sign = text[0] == '-' ? -1 : 1;
        text.remove_prefix(1);
        int oh = 0, om = 0;
        if (!number(text, 2, oh) || !expect(text, ':') || !number(text, 2, om) || oh > 23 ||
            om > 59)
            return std::nullopt;
        // "+02:00" gives 120 minutes, which is subtracted below, so 10:00+02:00 becomes 08:00 UTC.
        offset_minutes = sign * (oh * 60 + om);
    } else {
        return std::nullopt;
    }
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                             day{static_cast<unsigned>(d)}};
    // ok() rejects days such as 31 April. A second of 60 is let through and simply rolls into the
    // next minute.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    const auto t = sys_days{ymd} + hours{h} + minutes{mi} + seconds{s} + milliseconds{fraction_ms} -
                   minutes{offset_minutes};
    return time_point_cast<Clock::duration>(t);
}

std::string iso8601_duration(Clock::duration d) {
    using namespace std::chrono;
    // The span is counted in centiseconds, truncated. For example, 3723.04 s is 372304 cs, which
    // splits into 1 h, 2 min and 304 cs and is written "PT1H2M3.04S".
    long long cs = d.count() < 0 ? 0 : duration_cast<milliseconds>(d).count() / 10;
    const long long h = cs / 360000;
    cs %= 360000;
    const long long m = cs / 6000;
    cs %= 6000;
    std::string text = "PT";
    if (h > 0)
        text += std::to_string(h) + "H";
    // Minutes are written whenever hours are, so 1 h 0 min 5 s becomes "PT1H0M5.00S", while a span
    // under a minute is only seconds.
    if (h > 0 || m > 0)
        text += std::to_string(m) + "M";
    text += std::to_string(cs / 100) + "." + two(cs % 100) + "S";
    return text;
}

std::optional<double> parse_iso8601_seconds(std::string_view text) {
    // The shortest accepted form is three characters, such as "P1D"; the length cap bounds the
    // work done on odd input.
    if (text.size() < 3 || text.size() > 40 || text[0] != 'P')
        return std::nullopt;
    text.remove_prefix(1);
    double total = 0;
    bool in_time = false;
    bool any = false;
    while (!text.empty()) {
        if (text[0] == 'T') {
            if (in_time)
                return std::nullopt;
            in_time = true;
            text.remove_prefix(1);
            continue;
        }
        std::size_t n = 0;
        while (n < text.size() && ((text[n] >= '0' && text[n] <= '9') || text[n] == '.'))
            ++n;
        // A run that reaches the end of the text has no unit letter after it.
        if (n == 0 || n == text.size())
            return std::nullopt;
        double value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + n, value);
        if (ec != std::errc{} || ptr != text.data() + n)
            return std::nullopt;
        const char unit = text[n];
        // Days count only before the T, and hours, minutes and seconds only after it, so years,
        // months and weeks all fall to the final else.
        if (!in_time && unit == 'D')
            total += value * 86400;
        else if (in_time && unit == 'H')
            total += value * 3600;
        else if (in_time && unit == 'M')
            total += value * 60;
        else if (in_time && unit == 'S')
            total += value;
        else
            return std::nullopt;
        any = true;
        text.remove_prefix(n + 1);
    }
    // The negated comparison also rejects a total that is not a number.
    if (!any || !(total <= static_cast<double>(time_limits::longest_duration.count())))
        return std::nullopt;
    return total;
}

} // namespace kiv::results
