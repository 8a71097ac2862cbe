/*
 * Builds benchmark contents from the built-in test by swapping its two phrase lists for n
 * generated phrases each. A fixed seed per side makes every run produce the same lists, and the
 * two sides differ because their seeds differ.
 */
#include "generated_content.h"

#include "content/numbers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kiv::bench {
namespace {

const char* const words[] = {
    "ден",      "Международен", "празник",  "история", "вечер",  "жената",  "водата",
    "Земята",   "театъра",      "хумора",   "шегата",  "труда",  "музеите", "детето",
    "околната", "среда",        "радиото",  "езика",   "Коледа", "Април",   "Март",
    "Юни",      "Февруари",     "Декември", "Януари",  "Май",    "числото", "Пи",
};
constexpr std::uint32_t word_count = sizeof(words) / sizeof(words[0]);

std::vector<std::string> phrases(int n, std::uint32_t seed) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(n));
    std::uint32_t x = seed;
    for (int k = 1; k <= n; ++k) {
        // An unsigned multiply-and-add step that wraps modulo 2^32. Bits from 8 up and from 16 up
        // pick the two words, each taken modulo the 28 entries of words.
        x = x * 1664525u + 1013904223u;
        std::string p = words[(x >> 8) % word_count];
        p += ' ';
        p += words[(x >> 16) % word_count];
        // The number keeps every phrase different.
        p += ' ' + content::decimal(static_cast<long long>((x >> 4) % 1000)) + '-' +
             content::decimal(k);
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace

content::TestContent generated_content(int n) {
    content::TestContent c = content::built_in_content();
    // Everything but the two phrase lists comes from the built-in content.
    c.Danni[0] = content::TextList(phrases(n, 12345u));
    c.Danni[1] = content::TextList(phrases(n, 67890u));
    // The built-in content's pair_count is reset, not carried over to the generated lists.
    c.pair_count.reset();
    return c;
}

} // namespace kiv::bench
