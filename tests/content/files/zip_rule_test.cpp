#include "content/files/limits.h"
#include "content/files/zip/zip_archive.h"
#include "zip_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Each rule by which an archive is refused, with an archive that breaks that
// rule and no other: take the rule away and the archive opens, or is refused
// in other words. An archive broken in two ways shows only that one of the
// two rules holds; several of the rules say the same "повреден", so the
// sentence alone cannot tell which of them refused.
namespace kiv::content::files::zip_rules {
namespace {

using testing::end_record;
using testing::put16;
using testing::put32;
using testing::zip;

constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;

std::string patched(std::string bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::size_t directory_of(const std::string& bytes) {
    return u32_at(bytes, end_record(bytes) + 16);
}

// The central record of the n-th entry (from 0) of an archive zip() made.
std::size_t central(const std::string& bytes, int n) {
    std::size_t at = directory_of(bytes);
    for (int i = 0; i < n; ++i)
        at = bytes.find(std::string("PK\x01\x02", 4), at + 4);
    return at;
}

// The same archive with more bytes at the end of its central directory, and
// the end record counting `entries` in it.
std::string directory_grown(const std::string& bytes, const std::string& more,
                            std::uint32_t entries) {
    const std::size_t end = end_record(bytes);
    std::string out = bytes.substr(0, end) + more + bytes.substr(end);
    const std::size_t new_end = end + more.size();
    out = patched(out, new_end + 8, entries, 2);
    out = patched(out, new_end + 10, entries, 2);
    return patched(out, new_end + 12,
                   u32_at(bytes, end + 12) + static_cast<std::uint32_t>(more.size()), 4);
}

// A stored a.xml whose data is b.xml's whole local entry, and a central
// record for each: b.xml's bytes lie inside a.xml's, as in the zip bombs that
// multiply their data, while every name and size is right.
std::string nested_entries() {
    const std::string inner = zip({{"b.xml", "y", false}});
    const std::size_t inner_directory = directory_of(inner);
    const std::string local_b = inner.substr(0, inner_directory);
    const std::string outer = zip({{"a.xml", local_b, false}});
    const std::size_t local_b_at = kLocalSize + 5;
    const std::string central_b = patched(inner.substr(inner_directory, kCentralSize + 5), 42,
                                          static_cast<std::uint32_t>(local_b_at), 4);
    return directory_grown(outer, central_b, 2);
}

struct RuleCase {
    const char* name;
    std::string bytes;
    const char* message_part;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.name;
}

class ZipRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ZipRule, AloneRefusesItsCase) {
    const auto opened = ZipArchive::open(GetParam().bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(opened)) << "opened " << GetParam().name;
    EXPECT_NE(std::get<std::string>(opened).find(GetParam().message_part), std::string::npos)
        << std::get<std::string>(opened);
}

// Two entries, a.xml deflated and b.png stored; and the same with the
// deflated entry last, for the rules that look past an entry's data.
const std::string kGood = zip({{"a.xml", "<a/>"}, {"b.png", "b", false}});
const std::string kDeflatedLast = zip({{"b.png", "b", false}, {"a.xml", "<a/>"}});

std::string zip64_locator() {
    std::string locator;
    put32(locator, 0x07064b50);
    put32(locator, 0);
    put32(locator, 0);
    put32(locator, 0);
    put32(locator, 1);
    const std::size_t end = end_record(kGood);
    return kGood.substr(0, end) + locator + kGood.substr(end);
}

std::string truncated_central_record() {
    std::string start;
    put32(start, 0x02014b50);
    put32(start, 0);
    return directory_grown(kGood, start, 3);
}

const char* const kDamaged = "повреден";

INSTANTIATE_TEST_SUITE_P(
    EachRule, ZipRule,
    ::testing::Values(
        RuleCase{"larger_than_a_test_file", std::string(limits::file_bytes + 1, '\0'),
                 "по-голям от 16 MiB"},
        RuleCase{"bytes_after_the_end_record", kGood + "x", kDamaged},
        RuleCase{"zip64_locator", zip64_locator(), "ZIP64"},
        RuleCase{"zip64_entry_count",
                 patched(patched(kGood, end_record(kGood) + 8, 0xFFFF, 2), end_record(kGood) + 10,
                         0xFFFF, 2),
                 "ZIP64"},
        RuleCase{"zip64_directory_size", patched(kGood, end_record(kGood) + 12, 0xFFFFFFFF, 4),
                 "ZIP64"},
        RuleCase{"zip64_directory_offset", patched(kGood, end_record(kGood) + 16, 0xFFFFFFFF, 4),
                 "ZIP64"},
        RuleCase{"archive_on_a_second_disk", patched(kGood, end_record(kGood) + 4, 1, 2),
                 "няколко части"},
        RuleCase{"directory_on_a_second_disk", patched(kGood, end_record(kGood) + 6, 1, 2),
                 "няколко части"},
        RuleCase{"entries_on_other_disks", patched(kGood, end_record(kGood) + 8, 1, 2),
                 "няколко части"},
        RuleCase{"more_entries_than_the_limit",
                 patched(patched(kGood, end_record(kGood) + 8, 10001, 2), end_record(kGood) + 10,
                         10001, 2),
                 "най-много са 10000"},
        RuleCase{
            "directory_size_past_the_end_record",
            patched(kGood, end_record(kGood) + 12, u32_at(kGood, end_record(kGood) + 12) + 1, 4),
            kDamaged},
        RuleCase{"central_signature", patched(kGood, central(kGood, 1), 0x03014b50, 4), kDamaged},
        RuleCase{"central_record_cut_by_the_end_record", truncated_central_record(), kDamaged},
        RuleCase{"central_comment_past_the_end_record",
                 patched(kGood, central(kGood, 1) + 32, 0x4000, 2), kDamaged},
        RuleCase{"zip64_entry_compressed_size",
                 patched(kGood, central(kGood, 0) + 20, 0xFFFFFFFF, 4), "ZIP64"},
        RuleCase{"zip64_entry_local_offset", patched(kGood, central(kGood, 0) + 42, 0xFFFFFFFF, 4),
                 "ZIP64"},
        RuleCase{"entry_on_a_second_disk", patched(kGood, central(kGood, 1) + 34, 1, 2),
                 "няколко части"},
        RuleCase{"local_signature", patched(kGood, 0, 0x05034b50, 4), kDamaged},
        RuleCase{"local_name_differs", patched(kGood, kLocalSize, 'c', 1), kDamaged},
        RuleCase{"data_past_the_directory",
                 patched(kDeflatedLast, central(kDeflatedLast, 1) + 20, 4000, 4), kDamaged},
        RuleCase{"entries_share_bytes", nested_entries(), kDamaged}),
    [](const auto& row) { return std::string(row.param.name); });

// The cases are the good archives broken in one place: the archives
// themselves open, so whatever refuses a case refuses that one break.
TEST(ZipRule, TheArchivesTheCasesBreakOpen) {
    for (const std::string* bytes : {&kGood, &kDeflatedLast}) {
        const auto opened = ZipArchive::open(*bytes);
        EXPECT_TRUE(std::holds_alternative<ZipArchive>(opened)) << std::get<std::string>(opened);
    }
    const std::string inner = zip({{"b.xml", "y", false}});
    const auto nested =
        ZipArchive::open(zip({{"a.xml", inner.substr(0, directory_of(inner)), false}}));
    EXPECT_TRUE(std::holds_alternative<ZipArchive>(nested));
}

} // namespace
} // namespace kiv::content::files::zip_rules
