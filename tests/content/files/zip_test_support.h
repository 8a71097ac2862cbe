#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

// ZIP archives made in the tests, byte by byte, so that each may be wrong in
// exactly one way.
namespace kiv::content::files::testing {

struct ZipItem {
    std::string name;
    std::string data;
    bool deflate = true;
    std::uint16_t flags = 0;
    // What the headers claim, where a case makes them lie.
    int method = -1;
    std::uint32_t crc_xor = 0;
    std::int64_t claimed_size = -1;
};

inline void put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Raw deflate, as ZIP holds it.
inline std::string deflated(const std::string& data) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline std::string zip(const std::vector<ZipItem>& items) {
    std::string out;
    std::string directory;
    for (const auto& item : items) {
        const std::string stored = item.deflate ? deflated(item.data) : item.data;
        const auto crc =
            static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(item.data.data()),
                                             static_cast<uInt>(item.data.size()))) ^
            item.crc_xor;
        const std::uint32_t method =
            item.method >= 0 ? static_cast<std::uint32_t>(item.method) : (item.deflate ? 8 : 0);
        const auto size = static_cast<std::uint32_t>(
            item.claimed_size >= 0 ? item.claimed_size
                                   : static_cast<std::int64_t>(item.data.size()));
        const auto offset = static_cast<std::uint32_t>(out.size());
        auto common = [&](std::string& header) {
            put16(header, 20); // version needed
            put16(header, item.flags);
            put16(header, method);
            put32(header, 0); // time and date
            put32(header, crc);
            put32(header, static_cast<std::uint32_t>(stored.size()));
            put32(header, size);
            put16(header, static_cast<std::uint32_t>(item.name.size()));
            put16(header, 0); // extra
        };
        put32(out, 0x04034b50);
        common(out);
        out += item.name;
        out += stored;
        put32(directory, 0x02014b50);
        put16(directory, 20); // version made by
        common(directory);
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += item.name;
    }
    const auto directory_offset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(items.size()));
    put16(out, static_cast<std::uint32_t>(items.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

// Where the end record starts in an archive zip() made without a comment.
inline std::size_t end_record(const std::string& archive) {
    return archive.size() - 22;
}

} // namespace kiv::content::files::testing
