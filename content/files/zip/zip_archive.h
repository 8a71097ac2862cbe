#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A ZIP archive read from its central directory, as teachers' packages come
// from a learning platform: stored and deflated entries only, on one disk,
// without ZIP64 or encryption. Every name is checked when the archive is
// opened (relative, '/' between its parts, no "..", no drive, no duplicate),
// so that a name from the archive can never reach outside it; an entry is
// inflated only when asked for, within a limit checked while it is inflated
// (the sizes the archive claims are not trusted), and its CRC checked.
namespace kiv::content::files {

class ZipArchive {
public:
    struct Entry {
        std::string name; // UTF-8, '/' between its parts
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::size_t compressed_size = 0;
        std::size_t size = 0; // as the archive claims it
        std::size_t data_offset = 0;
    };

    // Opens the archive in `bytes`, which must outlive it; or the sentence
    // that says why it cannot be read.
    static std::variant<ZipArchive, std::string> open(std::string_view bytes);

    const std::vector<Entry>& entries() const { return m_entries; }
    // The entry of that name exactly; nothing when there is none (or only a
    // folder of that name).
    const Entry* find(std::string_view name) const;

    // The bytes of an entry, at most `max_bytes` of them, or the sentence
    // that says why not. Every entry read counts towards the limit of all
    // entries of one archive together.
    std::variant<std::vector<std::uint8_t>, std::string> read(const Entry& entry,
                                                              std::size_t max_bytes);

private:
    explicit ZipArchive(std::string_view bytes) : m_bytes(bytes) {}

    std::string_view m_bytes;
    std::vector<Entry> m_entries;
    std::size_t m_inflated = 0;
};

// Why a name from an archive is refused, or nothing for a good one.
std::optional<std::string> bad_zip_name(std::string_view name);

} // namespace kiv::content::files
