#include "content/files/limits.h"
#include "content/files/zip/zip_archive.h"
#include "zip_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kiv::content::files {
namespace {

using testing::end_record;
using testing::zip;
using testing::ZipItem;

std::string text_of(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(ZipArchive, ReadsStoredAndDeflatedEntriesByName) {
    const std::string xml(5000, 'x');
    const std::string bytes = zip({{"imsmanifest.xml", "<manifest/>"},
                                   {"images/", "", false},
                                   {"images/знаме.png", "PNG bytes", false},
                                   {"items/q.xml", xml}});
    auto opened = ZipArchive::open(bytes);
    ASSERT_TRUE(std::holds_alternative<ZipArchive>(opened)) << std::get<std::string>(opened);
    ZipArchive& archive = std::get<ZipArchive>(opened);
    EXPECT_EQ(archive.entries().size(), 4U);
    EXPECT_EQ(archive.find("images/q.xml"), nullptr);
    const std::vector<std::pair<std::string, std::string>> wanted{
        {"imsmanifest.xml", "<manifest/>"},
        {"images/знаме.png", "PNG bytes"},
        {"items/q.xml", xml}};
    for (const auto& [name, data] : wanted) {
        const auto* entry = archive.find(name);
        ASSERT_NE(entry, nullptr) << name;
        auto read = archive.read(*entry, limits::file_bytes);
        ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(read))
            << std::get<std::string>(read);
        EXPECT_EQ(text_of(std::get<std::vector<std::uint8_t>>(read)), data) << name;
    }
}

struct BadArchive {
    const char* name;
    std::string bytes;
    const char* message_part;
};

void PrintTo(const BadArchive& c, std::ostream* out) {
    *out << c.name;
}

class ZipRefused : public ::testing::TestWithParam<BadArchive> {};

TEST_P(ZipRefused, WhenOpenedWithASentence) {
    const auto opened = ZipArchive::open(GetParam().bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(opened)) << "opened " << GetParam().name;
    EXPECT_NE(std::get<std::string>(opened).find(GetParam().message_part), std::string::npos)
        << std::get<std::string>(opened);
}

std::string patched(std::string bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

const std::string kGood = zip({{"a.xml", "<a/>"}, {"b.png", "b", false}});

INSTANTIATE_TEST_SUITE_P(
    Archives, ZipRefused,
    ::testing::Values(
        BadArchive{"parent_folder", zip({{"items/../../evil.xml", "x"}}), "излезе извън пакета"},
        BadArchive{"parent_at_the_start", zip({{"../evil.xml", "x"}}), "излезе извън пакета"},
        BadArchive{"absolute", zip({{"/etc/evil.xml", "x"}}), "абсолютен път"},
        BadArchive{"drive_letter", zip({{"C:/evil.xml", "x"}}), "абсолютен път"},
        BadArchive{"backslashes", zip({{"items\\q.xml", "x"}}), "обратна наклонена черта"},
        BadArchive{"empty_part", zip({{"items//q.xml", "x"}}), "празна част"},
        BadArchive{"control_character", zip({{"a\x1b[2J.xml", "x"}}), "не е текст"},
        BadArchive{"not_utf8", zip({{"\xE8\xE2.xml", "x"}}), "не е текст"},
        BadArchive{"duplicate", zip({{"a.xml", "x"}, {"b.xml", "y"}, {"a.xml", "z"}}),
                   "„a.xml“ е в архива два пъти"},
        BadArchive{"encrypted", zip({{"a.xml", "x", true, 0x0001}}), "шифриран"},
        BadArchive{"strong_encryption", zip({{"a.xml", "x", true, 0x0041}}), "шифриран"},
        BadArchive{"aes", zip({{"a.xml", "x", true, 0, 99}}), "шифриран"},
        BadArchive{"bzip2", zip({{"a.xml", "x", true, 0, 12}}), "по начин 12"},
        BadArchive{"second_disk", patched(kGood, end_record(kGood) + 4, 1, 2), "няколко части"},
        BadArchive{"entries_on_other_disks", patched(kGood, end_record(kGood) + 8, 1, 2),
                   "няколко части"},
        BadArchive{"zip64", patched(kGood, end_record(kGood) + 16, 0xFFFFFFFF, 4), "ZIP64"},
        BadArchive{"zip64_entry", zip({{"a.xml", "x", false, 0, -1, 0, 0xFFFFFFFF}}), "ZIP64"},
        BadArchive{"cut_short", kGood.substr(0, kGood.size() - 5), "повреден"},
        BadArchive{"directory_past_the_end", patched(kGood, end_record(kGood) + 16, 4000, 4),
                   "повреден"},
        BadArchive{"not_a_zip", std::string("PK\x03\x04 nothing more", 17), "повреден"},
        BadArchive{"stored_sizes_differ", zip({{"a.xml", "xyz", false, 0, -1, 0, 2}}), "повреден"}),
    [](const auto& row) { return std::string(row.param.name); });

// Two entries over the same bytes: the way the smallest zip bombs multiply.
TEST(ZipArchive, EntriesSharingTheirBytesAreRefused) {
    std::string bytes = zip({{"a.xml", "x"}, {"b.xml", "y"}});
    // The second central record is made to point at the first entry, whose
    // local header names a.xml: the names then differ, or the spans overlap.
    const std::size_t second_central =
        bytes.find(std::string("PK\x01\x02", 4), bytes.find(std::string("PK\x01\x02", 4)) + 4);
    bytes = patched(bytes, second_central + 42, 0, 4);
    const auto opened = ZipArchive::open(bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(opened));
}

struct BadEntry {
    const char* name;
    ZipItem item;
    std::size_t max_bytes;
    const char* message_part;
};

void PrintTo(const BadEntry& c, std::ostream* out) {
    *out << c.name;
}

class ZipEntryRefused : public ::testing::TestWithParam<BadEntry> {};

TEST_P(ZipEntryRefused, WhenReadWithASentenceNamingIt) {
    const std::string bytes = zip({GetParam().item});
    auto opened = ZipArchive::open(bytes);
    ASSERT_TRUE(std::holds_alternative<ZipArchive>(opened)) << std::get<std::string>(opened);
    ZipArchive& archive = std::get<ZipArchive>(opened);
    const auto read = archive.read(archive.entries().front(), GetParam().max_bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << "read " << GetParam().name;
    const std::string& message = std::get<std::string>(read);
    EXPECT_NE(message.find("„" + GetParam().item.name + "“"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().message_part), std::string::npos) << message;
}

// 2 MiB of zeros deflate to 2 KiB; the header claims 10 bytes, which the
// reader does not believe.
const std::string kZeros(2 * 1024 * 1024, '\0');

INSTANTIATE_TEST_SUITE_P(Entries, ZipEntryRefused,
                         ::testing::Values(BadEntry{"crc_mismatch",
                                                    {"a.xml", "<a/>", true, 0, -1, 1},
                                                    limits::file_bytes,
                                                    "контролната му сума"},
                                           BadEntry{"claimed_size_wrong",
                                                    {"a.xml", "<a/>", true, 0, -1, 0, 3},
                                                    limits::file_bytes,
                                                    "контролната му сума"},
                                           BadEntry{"bomb",
                                                    {"bomb.xml", kZeros, true, 0, -1, 0, 10},
                                                    limits::file_bytes,
                                                    "ZIP бомбите"},
                                           BadEntry{"larger_than_a_picture",
                                                    {"p.png", std::string(3000, 'p'), false},
                                                    2048,
                                                    "по-голям от 2048 байта"},
                                           BadEntry{"deflated_larger_than_asked",
                                                    {"p.png", kZeros, true},
                                                    1024 * 1024,
                                                    "по-голям от 1 MiB"},
                                           BadEntry{"deflate_data_damaged",
                                                    {"a.xml", "<a/>", false, 0, 8},
                                                    limits::file_bytes,
                                                    "данните му не се разгъват"}),
                         [](const auto& row) { return std::string(row.param.name); });

// All entries read from one package together stay under the limit, counted
// as they are inflated.
TEST(ZipArchive, EntriesTogetherStayUnderTheLimit) {
    const std::string megabyte(limits::package_ratio_free_bytes, '\0');
    std::vector<ZipItem> items;
    const std::size_t count = limits::package_unpacked_bytes / megabyte.size() + 1;
    for (std::size_t i = 0; i < count; ++i)
        items.push_back({"e" + std::to_string(i), megabyte});
    const std::string bytes = zip(items);
    auto opened = ZipArchive::open(bytes);
    ASSERT_TRUE(std::holds_alternative<ZipArchive>(opened));
    ZipArchive& archive = std::get<ZipArchive>(opened);
    for (std::size_t i = 0; i + 1 < count; ++i)
        ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(
            archive.read(archive.entries()[i], limits::file_bytes)))
            << i;
    const auto last = archive.read(archive.entries().back(), limits::file_bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(last));
    EXPECT_NE(std::get<std::string>(last).find("заедно с другите"), std::string::npos)
        << std::get<std::string>(last);
}

} // namespace
} // namespace kiv::content::files
