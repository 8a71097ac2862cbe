#include "content/files/text_checks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kiv::content::files {

std::optional<SourcePosition> first_invalid_utf8(std::string_view bytes) {
    SourcePosition at{1, 1};
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t value = 0;
        if (c < 0x80) {
            length = 1;
            value = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            value = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            value = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            value = c & 0x07u;
        } else {
            return at;
        }
        if (i + length > n)
            return at;
        for (std::size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80)
                return at;
            value = (value << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) ||
            (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return at;
        if (c == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
        i += length;
    }
    return std::nullopt;
}

std::size_t code_points(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

int name_distance(std::string_view a, std::string_view b, int limit) {
    const auto diff = static_cast<int>(a.size()) - static_cast<int>(b.size());
    if (diff > limit || -diff > limit || a.size() > 64 || b.size() > 64)
        return limit + 1;
    const std::size_t w = b.size() + 1;
    std::vector<int> d((a.size() + 1) * w);
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i * w] = static_cast<int>(i);
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min(
                {d[(i - 1) * w + j] + 1, d[i * w + j - 1] + 1, d[(i - 1) * w + j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, d[(i - 2) * w + j - 2] + 1);
            d[i * w + j] = v;
        }
    }
    return std::min(d[a.size() * w + b.size()], limit + 1);
}

std::string describe(const LoadError& error) {
    std::string text = error.file;
    if (error.where.line > 0) {
        text += ':' + std::to_string(error.where.line);
        if (error.where.column > 0)
            text += ':' + std::to_string(error.where.column);
    }
    return text + ": " + error.message;
}

} // namespace kiv::content::files
