/*
 * Opens a ZIP archive held in memory and reads its entries out of it. ZipArchive::open finds the
 * end record, rejects ZIP64, split and over-full archives, then walks the central directory. Each
 * entry is checked against its local header so that its data lies before the directory. The
 * archive is refused if entries overlap or share a name. ZipArchive::read copies or inflates one
 * entry under three limits, the caller's, the package total kept in m_inflated across reads, and a
 * ratio to the packed size, then checks size and CRC. Every refusal is returned as a sentence in
 * place of the result.
 */
#include "content/files/zip/zip_archive.h"

#include "content/files/limits.h"
#include "content/files/text_checks.h"

#include <algorithm>
#include <utility>
#include <zlib.h>

namespace kiv::content::files {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kEncrypted = 0x0001;
constexpr std::uint16_t kStrongEncryption = 0x0040;

// Little-endian, with no bounds check: the caller must know that bytes at and at + 1 exist. The
// bytes 0x50 0x4b give 0x4b50.
std::uint16_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Two little-endian halves, the lower one first, so four bytes must exist from `at`.
std::uint32_t u32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(u16(b, at)) | static_cast<std::uint32_t>(u16(b, at + 2))
                                                        << 16;
}

const std::string kDamaged = "Архивът ZIP е повреден (непълен или с грешни данни). Изтеглете или "
                             "изнесете пакета отново.";

// The entry's name opens the sentence, and `what` finishes it.
std::string entry_said(const std::string& name, std::string_view what) {
    return "Файлът „" + name + "“ в архива " + std::string(what);
}

// Whole mebibytes are shown as MiB, anything else in bytes: 2097152 gives "2 MiB", while 2097153
// is given in bytes.
std::string size_text(std::size_t bytes) {
    constexpr std::size_t mebibyte = 1024 * 1024;
    return bytes % mebibyte == 0 ? std::to_string(bytes / mebibyte) + " MiB"
                                 : std::to_string(bytes) + " байта";
}

const std::string kZip64 = "Архивът е във формата ZIP64 (за архиви над 4 GiB), а Kiv чете само "
                           "обикновен ZIP. Направете пакета отново като обикновен ZIP.";

const std::string kVolumes = "Архивът е разделен на няколко части (томове), а Kiv чете само цял "
                             "архив в един файл. Направете пакета отново като един файл.";

// Where the central directory lies, as the end record says.
struct Directory {
    // Also the bound that the central directory and every entry header in it must not cross.
    std::size_t end = 0; // of the central directory: where the end record starts
    std::size_t entries = 0;
    std::size_t offset = 0;
};

// The end record stands in the last 22 bytes, or before a comment of at most
// 65 535 bytes; npos when there is none.
std::size_t find_end_record(std::string_view bytes) {
    if (bytes.size() < kEndSize)
        return std::string_view::npos;
    // The earliest start a record can have and still fit the longest comment. For 100000 bytes
    // that is 100000 − 22 − 65535 = 34443; for smaller files it is 0.
    const std::size_t lowest =
        bytes.size() > kEndSize + 0xFFFF ? bytes.size() - kEndSize - 0xFFFF : 0;
    // Scans backwards from size − 22 down to `lowest` inclusive. A signature is taken only if its
    // comment length makes the record end exactly at the file's end, so a stray signature in data
    // or in the comment is passed over.
    for (std::size_t at = bytes.size() - kEndSize + 1; at-- > lowest;)
        if (u32(bytes, at) == kEndSignature && at + kEndSize + u16(bytes, at + 20) == bytes.size())
            return at;
    return std::string_view::npos;
}

// The central directory of an archive of one disk, without ZIP64 and within
// the limit of entries; or the sentence that says why the archive is refused.
std::variant<Directory, std::string> read_end_record(std::string_view bytes) {
    const std::size_t end = find_end_record(bytes);
    if (end == std::string_view::npos)
        return kDamaged;
    const std::uint16_t disk = u16(bytes, end + 4);
    const std::uint16_t directory_disk = u16(bytes, end + 6);
    const std::uint16_t entries_here = u16(bytes, end + 8);
    const std::uint16_t entries_total = u16(bytes, end + 10);
    const std::uint32_t directory_size = u32(bytes, end + 12);
    const std::uint32_t directory_offset = u32(bytes, end + 16);
    // A ZIP64 locator just before the end record, or any count or offset at its all-ones value,
    // means the real values are kept elsewhere.
    if ((end >= 20 && u32(bytes, end - 20) == kZip64LocatorSignature) || entries_total == 0xFFFF ||
        directory_size == 0xFFFFFFFF || directory_offset == 0xFFFFFFFF)
        return kZip64;
    // Only a single disk whose end record counts all of its own entries is read.
    if (disk != 0 || directory_disk != 0 || entries_here != entries_total)
        return kVolumes;
    if (entries_total > limits::package_entries)
        return "Архивът има " + std::to_string(entries_total) + " файла, а най-много са " +
               std::to_string(limits::package_entries) +
               ". Оставете в пакета само теста и "
               "картините му.";
    // The sum is widened to std::size_t so that it cannot wrap at 32 bits. The directory must end
    // at or before the end record.
    if (std::size_t{directory_offset} + directory_size > end)
        return kDamaged;
    return Directory{end, entries_total, directory_offset};
}

struct CentralEntry {
    ZipArchive::Entry entry;
    std::size_t local = 0; // where its local header starts
};

// The entry whose central header starts at `at`, which is then moved past
// it; its local header checked against it, so that its data lies before the
// central directory. Or the sentence that says why the archive is refused.
std::variant<CentralEntry, std::string> read_central_entry(std::string_view bytes, std::size_t& at,
                                                           const Directory& directory) {
    const std::size_t end = directory.end;
    // `at` begins at the directory's offset and must leave room for a whole fixed header before
    // the end record.
    if (at + kCentralSize > end || u32(bytes, at) != kCentralSignature)
        return kDamaged;
    const std::uint16_t flags = u16(bytes, at + 8);
    ZipArchive::Entry entry;
    entry.method = u16(bytes, at + 10);
    entry.crc = u32(bytes, at + 16);
    const std::uint32_t compressed = u32(bytes, at + 20);
    const std::uint32_t size = u32(bytes, at + 24);
    const std::size_t name_length = u16(bytes, at + 28);
    const std::size_t extra_length = u16(bytes, at + 30);
    const std::size_t comment_length = u16(bytes, at + 32);
    const std::uint16_t start_disk = u16(bytes, at + 34);
    const std::uint32_t local = u32(bytes, at + 42);
    // The fixed header plus its three variable-length parts must all fit before the end record.
    if (at + kCentralSize + name_length + extra_length + comment_length > end)
        return kDamaged;
    entry.name = std::string(bytes.substr(at + kCentralSize, name_length));
    // `at` is moved past the entry before the later checks. On any refusal open returns at once,
    // so the position is not used again.
    at += kCentralSize + name_length + extra_length + comment_length;
    if (auto bad = bad_zip_name(entry.name))
        return *bad;
    // An all-ones size or offset means the real value is kept in a ZIP64 extra field, which is not
    // read.
    if (compressed == 0xFFFFFFFF || size == 0xFFFFFFFF || local == 0xFFFFFFFF)
        return kZip64;
    if (start_disk != 0)
        return kVolumes;
    // Flag bits 0 and 6 and method 99 are all refused with the sentence about encryption.
    if ((flags & (kEncrypted | kStrongEncryption)) != 0 || entry.method == 99)
        return entry_said(entry.name, "е шифриран (защитен с парола). Kiv не чете шифрирани "
                                      "архиви: направете пакета отново без парола.");
    if (entry.method != kStored && entry.method != kDeflated)
        return entry_said(entry.name,
                          "е компресиран по начин " + std::to_string(entry.method) +
                              ", а Kiv чете само несвити и свити с Deflate файлове (обичайния "
                              "ZIP). Направете пакета отново с обикновен ZIP.");
    // Stored data is copied as it is, so its packed and unpacked sizes must agree.
    if (entry.method == kStored && compressed != size)
        return kDamaged;
    // The local header repeats the name; its own lengths say where the
    // data starts.
    if (std::size_t{local} + kLocalSize > directory.offset || u32(bytes, local) != kLocalSignature)
        return kDamaged;
    // The local header's name and extra lengths may differ from the central ones. The local ones
    // decide where the data starts.
    const std::size_t local_name = u16(bytes, local + 26);
    const std::size_t local_extra = u16(bytes, local + 28);
    entry.data_offset = local + kLocalSize + local_name + local_extra;
    entry.compressed_size = compressed;
    entry.size = size;
    // The data must end before the central directory. The local header's name must match the
    // central one byte for byte.
    if (entry.data_offset + entry.compressed_size > directory.offset ||
        bytes.substr(local + kLocalSize, local_name) != entry.name)
        return kDamaged;
    return CentralEntry{std::move(entry), local};
}

// Two entries over the same bytes are how the smallest zip bombs multiply
// their data.
bool any_overlap(std::vector<std::pair<std::size_t, std::size_t>> spans) {
    // Sorted by start, so one span overlaps if it starts before the previous span's end. For
    // example, (0,100) then (50,150) overlap because 50 < 100. The vector is taken by value so
    // that this sort stays local.
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second)
            return true;
    return false;
}

// The sentence for a name two entries share, or nothing.
std::optional<std::string> name_twice(const std::vector<ZipArchive::Entry>& entries) {
    // Pointers are sorted rather than the entries, which keeps the archive's order. Equal names
    // then sit side by side, compared byte for byte, so "a" and "A" differ.
    std::vector<const ZipArchive::Entry*> by_name;
    for (const ZipArchive::Entry& entry : entries)
        by_name.push_back(&entry);
    std::sort(by_name.begin(), by_name.end(),
              [](const auto* a, const auto* b) { return a->name < b->name; });
    for (std::size_t i = 1; i < by_name.size(); ++i)
        if (by_name[i]->name == by_name[i - 1]->name)
            return "Файлът „" + by_name[i]->name +
                   "“ е в архива два пъти. Направете пакета отново, с всеки файл веднъж.";
    return std::nullopt;
}

} // namespace

std::optional<std::string> bad_zip_name(std::string_view name) {
    const std::string shown = "Името „" + std::string(name) + "“ в архива ";
    if (name.empty() || invalid_utf8_offset(name) != std::string_view::npos ||
        has_control(name, false))
        return "Архивът има файл с име, което не е текст. Kiv не чете такива архиви: направете "
               "пакета отново.";
    if (name.find('\\') != std::string_view::npos)
        return shown + "има обратна наклонена черта („\\“), а пътищата в ZIP се пишат с „/“. "
                       "Направете пакета отново с програма, която пише правилни имена.";
    // name.front() is reached only for a non-empty name, since an empty one was refused above. A
    // ':' anywhere in the name is refused.
    if (name.front() == '/' || name.find(':') != std::string_view::npos)
        return shown + "е абсолютен път (от корена на диска или с буква на устройство). Такъв файл "
                       "би излязъл извън пакета: Kiv не чете такива архиви.";
    // Splits the name on '/'. The loop runs while start <= size so that the part after a final '/'
    // is seen too. "dir/" ends with an empty part at the name's end, which is allowed, while
    // "a//b" has an empty part in the middle and is refused.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == ".." || part == "." || (part.empty() && end != name.size()))
            return shown + "има част „" + std::string(part) +
                   "“ или празна част: такъв път може да излезе извън пакета. Kiv не чете "
                   "такива архиви.";
        start = end + 1;
    }
    return std::nullopt;
}

std::variant<ZipArchive, std::string> ZipArchive::open(std::string_view bytes) {
    // The size limit comes first, so no bytes are scanned in a file that is too large.
    if (bytes.size() > limits::file_bytes)
        return "Архивът е по-голям от " + std::to_string(limits::file_bytes / (1024 * 1024)) +
               " MiB. Направете пакета с по-малки картини.";
    auto directory = read_end_record(bytes);
    if (auto* message = std::get_if<std::string>(&directory))
        return *message;
    const Directory& where = std::get<Directory>(directory);

    ZipArchive archive(bytes);
    archive.m_entries.reserve(where.entries);
    // Each span runs from the local header to the end of its data, so a header that lies inside
    // another entry's data also counts as an overlap.
    std::vector<std::pair<std::size_t, std::size_t>> spans; // local header to end of data
    // read_central_entry moves `at` on past each header in turn.
    std::size_t at = where.offset;
    for (std::size_t i = 0; i < where.entries; ++i) {
        auto read = read_central_entry(bytes, at, where);
        if (auto* message = std::get_if<std::string>(&read))
            return *message;
        auto& [entry, local] = std::get<CentralEntry>(read);
        // The span is recorded before the entry is moved into the archive, because the span reads
        // the entry's offsets.
        spans.emplace_back(local, entry.data_offset + entry.compressed_size);
        archive.m_entries.push_back(std::move(entry));
    }
    if (any_overlap(std::move(spans)))
        return kDamaged;
    // Runs only after every entry has been read, since duplicates are found across the whole list.
    if (auto twice = name_twice(archive.m_entries))
        return *twice;
    return archive;
}

// A linear search that returns the first match. Names are unique in any archive open accepted.
const ZipArchive::Entry* ZipArchive::find(std::string_view name) const {
    for (const Entry& entry : m_entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::variant<std::vector<std::uint8_t>, std::string> ZipArchive::read(const Entry& entry,
                                                                      std::size_t max_bytes) {
    // The offset and length were checked by open against the central directory, so the substr
    // stays inside m_bytes.
    const std::string_view data = m_bytes.substr(entry.data_offset, entry.compressed_size);
    // The budget left for the whole package. m_inflated grows by each read that gets past the
    // limits and the inflation, whether or not its size and CRC then match.
    const std::size_t left = limits::package_unpacked_bytes - m_inflated;
    // An entry may unpack to its ratio times its packed size, but it is always allowed at least
    // the ratio-free amount.
    const std::size_t by_ratio = std::max(limits::package_ratio_free_bytes,
                                          entry.compressed_size * limits::package_entry_ratio);
    // The tightest of the three limits applies. too_much names the caller's limit first, then the
    // package budget, then the ratio. With a caller limit of 10 MiB, 50 MiB left and a ratio limit
    // of 3 MiB, the ratio sentence is given.
    const std::size_t most = std::min({max_bytes, left, by_ratio});
    auto too_much = [&]() -> std::string {
        if (most == max_bytes)
            return entry_said(entry.name,
                              "е по-голям от " + size_text(max_bytes) + ". Запишете го по-малък.");
        return entry_said(
            entry.name,
            most == left
                ? "надхвърля " + std::to_string(limits::package_unpacked_bytes / (1024 * 1024)) +
                      " MiB заедно с другите прочетени файлове на пакета. Оставете в "
                      "пакета само теста и картините му, по-малки."
                : "се разгъва повече от " + std::to_string(limits::package_entry_ratio) +
                      " пъти спрямо свития си размер, както правят „ZIP бомбите“. "
                      "Kiv не чете такъв архив.");
    };
    std::vector<std::uint8_t> out;
    if (entry.method == kStored) {
        if (data.size() > most)
            return too_much();
        out.assign(data.begin(), data.end());
    } else {
        z_stream stream{};
        // Negative window bits select raw deflate with no zlib header, which is how ZIP stores its
        // data.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return kDamaged;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = static_cast<uInt>(data.size());
        // Grown as the data comes, never past the limit plus one byte, which
        // tells an entry of exactly the limit from a larger one.
        out.resize(std::min<std::size_t>(most + 1, std::max<std::size_t>(entry.size, 4096) + 1));
        int status = Z_OK;
        while (true) {
            // A full buffer of most + 1 bytes means the limit is passed, so inflation stops.
            // Otherwise the buffer doubles, still capped at most + 1.
            if (stream.total_out == out.size()) {
                if (out.size() > most)
                    break;
                out.resize(std::min(most + 1, out.size() * 2));
            }
            // Set again on each pass, because resize may have moved the buffer.
            stream.next_out = out.data() + stream.total_out;
            stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
            status = inflate(&stream, Z_NO_FLUSH);
            // Stops at the stream's end, on an error, or on Z_BUF_ERROR when no progress can be
            // made.
            if (status != Z_OK)
                break;
        }
        const std::size_t produced = stream.total_out;
        // The stream must end and use up every packed byte. Bytes left over in the entry's span
        // count as damage.
        const bool ended = status == Z_STREAM_END && stream.avail_in == 0;
        inflateEnd(&stream);
        // Only a buffer filled to most + 1 bytes gets here, so the entry is larger than the limit.
        if (produced > most)
            return too_much();
        if (!ended)
            return entry_said(entry.name, "е повреден (данните му не се разгъват). Изтеглете "
                                          "или изнесете пакета отново.");
        out.resize(produced);
    }
    // Counted before the checks below, so an entry that fails them still uses up the package
    // budget.
    m_inflated += out.size();
    // The output must match both the declared size and the CRC-32 given in the central header.
    if (out.size() != entry.size ||
        crc32(0L, out.data(), static_cast<uInt>(out.size())) != entry.crc)
        return entry_said(entry.name, "е повреден (контролната му сума не съвпада). Изтеглете "
                                      "или изнесете пакета отново.");
    return out;
}

} // namespace kiv::content::files
