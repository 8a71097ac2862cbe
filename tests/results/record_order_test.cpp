// Which record of an unfinished attempt stands for it: the later one by what
// the learner's clock does not decide (the number the learner's Kiv gives
// each record, then when the folder's system wrote the file), and only then
// by the record's own time, which a clock set back puts out of order.

#include "content/content.h"
#include "results/collect.h"
#include "results/record_reader.h"
#include "results/statement.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

namespace kiv::results::record_order {
namespace {

namespace fs = std::filesystem;

struct Written {
    std::uint64_t sequence; // 0: a record of a Kiv that did not count them
    int minute;             // its timestamp, by the learner's clock
    int written_second;     // when the folder's system wrote the file
    std::size_t lines;
};

struct OrderCase {
    const char* name;
    Written first; // the record written first
    Written second;
    bool second_stands; // the second record is the attempt
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

const content::TestContent& test() {
    return content::built_in_content();
}

void write_record(const fs::path& file, const Written& w, const std::string& id) {
    const auto hour = std::chrono::system_clock::time_point{} + std::chrono::hours(500000);
    Attempt a;
    a.learner = {"Ана", "7а"};
    a.registration = "66666666-7777-4888-9999-aaaaaaaaaaaa";
    a.sequence = w.sequence;
    for (std::size_t i = 0; i < w.lines; ++i)
        a.lines.push_back(
            {test().Danni[0].text(static_cast<int>(i)), test().Danni[1].text(static_cast<int>(i))});
    a.shown = hour;
    a.ended = hour + std::chrono::minutes(w.minute);
    test_support::put_file(file, statement_json(test(), {"test.kiv", std::string(64, 'a')}, {}, a,
                                                {id, a.registration}));
    // A day ago and on: a time every file system holds as it is given (one
    // counted from the file clock's own epoch, centuries ago, did not order
    // the files under Wine).
    const auto day_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(file, std::chrono::floor<std::chrono::seconds>(day_ago) +
                                  std::chrono::seconds(w.written_second));
}

class RecordOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RecordOrder, TheLaterRecordStandsForTheAttempt) {
    const OrderCase& c = GetParam();
    test_support::ScratchFolder folder("kiv-record-order");
    const std::string first_id = "11111111-0000-4000-8000-000000000001";
    const std::string second_id = "11111111-0000-4000-8000-000000000002";
    // Named so that the folder lists the second record first, as often as not.
    write_record(folder.path() / "b-first.json", c.first, first_id);
    write_record(folder.path() / "a-second.json", c.second, second_id);
    const Collection collected = collect(test(), {folder.path()}, std::nullopt);
    ASSERT_TRUE(collected.skipped.empty()) << collected.skipped[0].reason;
    ASSERT_EQ(collected.attempts.size(), 1u);
    EXPECT_EQ(collected.continued, 1u);
    EXPECT_EQ(collected.attempts[0].record.id, c.second_stands ? second_id : first_id);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordOrder,
    ::testing::Values(
        // {sequence, minute, written second, lines}
        OrderCase{"clock_set_back_between_the_records", {1, 20, 0, 3}, {2, 5, 60, 5}, true},
        // A folder copied in another order: the files' times are the
        // copy's, the numbers still the learner's Kiv's.
        OrderCase{"numbers_before_file_times", {2, 5, 0, 3}, {1, 20, 60, 5}, false},
        // A line withdrawn within the same second: fewer lines, yet later.
        OrderCase{"same_timestamp_and_file_time", {1, 10, 0, 5}, {2, 10, 0, 3}, true},
        // Records of a Kiv that did not number them: as written into the
        // folder, then by their timestamps, then by their lines.
        OrderCase{"unnumbered_clock_set_back", {0, 20, 0, 3}, {0, 5, 60, 5}, true},
        OrderCase{"unnumbered_one_file_time", {0, 20, 0, 3}, {0, 5, 0, 5}, false},
        OrderCase{"unnumbered_same_second", {0, 10, 0, 6}, {0, 10, 0, 4}, false},
        OrderCase{"one_numbered_one_not", {0, 20, 0, 3}, {1, 5, 60, 5}, true}),
    [](const auto& row) { return std::string(row.param.name); });

// The number is read back as written, and a record whose number is no
// count from 1 is refused with the field named.
TEST(RecordSequence, IsReadBackAndAWrongOneIsRefused) {
    Attempt a;
    a.learner = {"Ана", ""};
    a.registration = "66666666-7777-4888-9999-aaaaaaaaaaaa";
    a.sequence = 7;
    const std::string json =
        statement_json(test(), {"test.kiv", std::string(64, 'a')}, {}, a, {"x", a.registration});
    const RecordRead read = read_record(json);
    ASSERT_TRUE(read.record) << read.refusal;
    EXPECT_EQ(read.record->sequence, 7u);
    for (const char* wrong : {"0", "-1", "1.5", "\"3\"", "1e13"}) {
        std::string bad = json;
        const std::string field = "\"urn:kiv:extension:sequence\": 7";
        ASSERT_NE(bad.find(field), std::string::npos) << json;
        bad.replace(bad.find(field), field.size(),
                    "\"urn:kiv:extension:sequence\": " + std::string(wrong));
        const RecordRead refused = read_record(bad);
        EXPECT_FALSE(refused.record) << wrong;
        EXPECT_NE(refused.refusal.find("urn:kiv:extension:sequence"), std::string::npos)
            << wrong << ": " << refused.refusal;
    }
}

} // namespace
} // namespace kiv::results::record_order
