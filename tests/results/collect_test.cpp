// The teacher's collect over a class folder: every attempt re-graded from its
// answers, hand-edited and foreign records named, hostile files skipped with a
// reason, and the CSVs and report inert whatever the records hold.

#include "app/common/start_plan.h"
#include "content/content.h"
#include "content/files/file_access.h"
#include "content/files/text_checks.h"
#include "content/grade.h"
#include "results/class_tables.h"
#include "results/collect.h"
#include "results/interaction.h"
#include "results/spread_work.h"
#include "support/record_folder.h"
#include "support/scratch_folder.h"
#include "support/test_picture_decoder.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>

namespace kiv::results {
namespace {

namespace fs = std::filesystem;
using kiv::content::files::path_to_utf8;
using kiv::test_support::file_bytes;
using kiv::test_support::put_file;

// Counts occurrences of part, overlapping ones included, because each search resumes one byte
// after the last hit: count_of("aaa", "aa") is 2. Comparing the count of "\r\n" with the count of
// "\n" shows whether every line feed follows a carriage return.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Each test gets its own temporary root holding a records folder of 30 delivered attempts and an
// empty out folder. paths_[i] is taken to be the record of attempts_[i], and the regrading test
// relies on that to pair them.
class Collect : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        // A random number in the folder name keeps separate runs from sharing or removing each
        // other's files.
        root_ = fs::temp_directory_path() / ("kiv-collect-" + std::to_string(device()));
        folder_ = root_ / "records";
        fs::create_directories(folder_);
        fs::create_directories(root_ / "out");
        // The tests below count on exactly 30 attempts: 30 rows, 30 report sections, 31 lines in
        // the attempts CSV.
        attempts_ = kiv::test_support::class_attempts(test(), 30, 20261213);
        // Names a spreadsheet or a browser would act on, shown inert.
        attempts_[4].learner.name = "<script>alert(1)</script>";
        // A leading equals sign makes a spreadsheet evaluate the cell. The inertness test looks
        // for this name quoted, with an apostrophe before the sign.
        attempts_[5].learner.name = "=HYPERLINK(\"http://example.invalid\",\"x\")";
        // Every record is written into folder_. The outbox path is passed along as well.
        paths_ =
            kiv::test_support::deliver_all(test(), identity_, attempts_, folder_, root_ / "outbox");
    }
    // The error code is ignored, so a folder that cannot be fully removed does not make a passing
    // test fail.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // Records are written and collected against this one built-in test, so every record delivered
    // in SetUp belongs to it.
    static const kiv::content::TestContent& test() { return kiv::content::built_in_content(); }

    // The hostile files of the folder, by name, with a part of the reason each
    // must be skipped with.
    std::vector<std::pair<std::string, std::string>> add_hostile_files() {
        // Each pair holds a file name and a fragment of its skip reason. The fragments are matched
        // as substrings, not as whole messages.
        std::vector<std::pair<std::string, std::string>> expected;
        // Ten bytes over the record size limit. For this all-blank file the size reason must be
        // reported, not a parse error.
        put_file(folder_ / "huge.json", std::string(record_limits::bytes + 10, ' '));
        expected.emplace_back("huge.json", "по-голям от 8 MiB");
        put_file(folder_ / "bad.json", "{\"id\": ");
        expected.emplace_back("bad.json", "не е правилен JSON");
        // Fifty thousand unclosed braces. The expected reason is the nesting limit, not the text
        // ending too early, so depth is caught while the text is read.
        put_file(folder_ / "deep.json", std::string(50000, '{'));
        expected.emplace_back("deep.json", "по-дълбоко");
        // Larger than the buffer a worker keeps from one file to the next.
        put_file(folder_ / "deep-a-million.json",
                 std::string(1000000, '[') + std::string(1000000, ']'));
        expected.emplace_back("deep-a-million.json", "по-дълбоко от 12 нива при ред 1, колона 13");
        std::string wrong = file_bytes(paths_[0]);
        // Eighteen is the length of the matched text, so only the boolean becomes a string. The
        // file stays well-formed JSON and is refused by the field's type, named by its path.
        wrong.replace(wrong.find("\"completion\": true"), 18, "\"completion\": \"yes\"");
        put_file(folder_ / "wrong-types.json", wrong);
        expected.emplace_back("wrong-types.json", "result.completion");
        // Skipped for its extension alone, whatever it holds.
        put_file(folder_ / "notes.txt", "не е запис");
        expected.emplace_back("notes.txt", ".json");
        // A folder whose name ends in .json must be reported as not a regular file rather than
        // opened.
        fs::create_directories(folder_ / "sub.json");
        expected.emplace_back("sub.json", "не е обикновен файл");
        // A byte-for-byte copy carries the same record, so it is counted in duplicates and also
        // listed among the skipped.
        fs::copy_file(paths_[1], folder_ / "copy-of-second.json");
        expected.emplace_back("copy-of-second.json", "същият запис");
        std::error_code ec;
        // Creating a symbolic link can fail, for example without the privilege on Windows, so the
        // link is expected only when it was made.
        fs::create_symlink(paths_[2], folder_ / "link.json", ec);
        if (!ec)
            expected.emplace_back("link.json", "връзка");
        // A record of another test: the examples' capitals.
        kiv::content::TestContent other;
        other.Danni[0] = kiv::content::TextList({"София", "Атина"});
        other.Danni[1] = kiv::content::TextList({"България", "Гърция"});
        const auto foreign = kiv::test_support::deliver_all(
            other, {"столици.toml", std::string(64, 'd')},
            kiv::test_support::class_attempts(other, 1, 1), folder_, {});
        expected.emplace_back(path_to_utf8(foreign[0].filename()), "друг тест");
        return expected;
    }

    fs::path root_, folder_;
    const TestIdentity identity_{"built-in.toml", std::string(64, 'e')};
    std::vector<Attempt> attempts_;
    std::vector<fs::path> paths_;
};

TEST_F(Collect, EveryAttemptIsRegradedFromItsAnswers) {
    // The pass mark the records were written with.
    const Collection c = collect(test(), {folder_}, 50);
    ASSERT_EQ(c.attempts.size(), 30u);
    EXPECT_TRUE(c.skipped.empty());
    EXPECT_EQ(c.disagreeing, 0u);
    const Interaction in = interaction_of(test());
    std::size_t unfinished = 0;
    for (std::size_t i = 0; i < attempts_.size(); ++i) {
        const Attempt& a = attempts_[i];
        // The grade the window would show for these lines.
        std::vector<kiv::content::LineIds> ids;
        for (const AnswerLine& line : a.lines)
            ids.push_back({test().Danni[0].find_first(line.left) + 1,
                           test().Danni[1].find_first(line.right) + 1});
        const kiv::content::Grade shown = kiv::content::grade(test(), ids);
        const std::string file = path_to_utf8(paths_[i].filename());
        // The lookup is by file name rather than by index, so the test does not depend on the
        // order in which collect returns attempts.
        const auto found = std::find_if(c.attempts.begin(), c.attempts.end(),
                                        [&](const CollectedAttempt& x) { return x.file == file; });
        ASSERT_NE(found, c.attempts.end()) << file;
        EXPECT_EQ(found->grade.right_lines, shown.right_lines) << file;
        EXPECT_EQ(found->grade.percent, shown.percent) << file;
        EXPECT_EQ(found->record.learner, a.learner.name);
        EXPECT_EQ(found->record.completion, a.finished);
        // A verdict exists only for finished attempts. An unfinished one is neither passed nor
        // failed.
        EXPECT_EQ(found->passed.has_value(), a.finished);
        if (a.finished) {
            EXPECT_EQ(*found->passed, shown.percent >= 50);
        }
        unfinished += a.finished ? 0 : 1;
    }
    // At least four unfinished attempts among the 30 make sure the no-verdict branch really runs.
    EXPECT_GE(unfinished, 4u);
}

TEST_F(Collect, AHandEditedScoreIsListedAndItsGradeComesFromTheAnswers) {
    // The eighth record is edited to claim 25 right lines and a full scaled score. Each value is
    // replaced up to the next comma or line end, so the JSON stays valid.
    std::string edited = file_bytes(paths_[7]);
    const std::size_t at = edited.find("\"raw\": ");
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = edited.find_first_of(",\n", at);
    edited.replace(at, end - at, "\"raw\": 25");
    const std::size_t scaled = edited.find("\"scaled\": ");
    edited.replace(scaled, edited.find_first_of(",\n", scaled) - scaled, "\"scaled\": 1.0");
    put_file(paths_[7], edited);

    // With no pass mark, the only possible disagreement is the edited score against the regrade.
    const Collection c = collect(test(), {folder_}, std::nullopt);
    ASSERT_EQ(c.attempts.size(), 30u);
    EXPECT_EQ(c.disagreeing, 1u);
    for (const CollectedAttempt& a : c.attempts) {
        if (a.file != path_to_utf8(paths_[7].filename())) {
            EXPECT_TRUE(a.disagreements.empty()) << a.file;
            continue;
        }
        ASSERT_EQ(a.disagreements.size(), 1u);
        // The disagreement message quotes the record's own claim of 25.
        EXPECT_NE(a.disagreements[0].find("записът казва 25 верни"), std::string::npos)
            << a.disagreements[0];
        // The grade stays the answer-based one, below the edited 25, so the edited number never
        // becomes the grade.
        EXPECT_LT(a.grade.right_lines, 25);
    }
}

TEST_F(Collect, HostileFilesAreSkippedEachWithItsReasonAndTheReportIsStillMade) {
    const auto expected = add_hostile_files();
    const Collection c = collect(test(), {folder_}, std::nullopt);
    // Neither the copy nor the foreign record is an extra attempt: the count is still 30, with one
    // duplicate and one record of another test.
    EXPECT_EQ(c.attempts.size(), 30u);
    EXPECT_EQ(c.other_test, 1u);
    EXPECT_EQ(c.duplicates, 1u);
    // Equal sizes plus a successful lookup for every name mean exactly the expected files were
    // skipped, and none of them got through.
    EXPECT_EQ(c.skipped.size(), expected.size());
    for (const auto& [name, reason] : expected) {
        const auto found =
            std::find_if(c.skipped.begin(), c.skipped.end(), [&](const SkippedFile& s) {
                // Skipped files are reported by UTF-8 path, so only the file-name part is
                // compared.
                return path_to_utf8(kiv::content::files::path_from_utf8(s.file).filename()) == name;
            });
        ASSERT_NE(found, c.skipped.end()) << name;
        EXPECT_NE(found->reason.find(reason), std::string::npos) << name << ": " << found->reason;
    }
}

TEST_F(Collect, TheClassFilesAreInert) {
    const Collection c = collect(test(), {folder_}, 50);
    const std::string attempts = attempts_csv(c);
    const std::string lines = lines_csv(c, test());
    const std::string html = report_html(c, test(), "<b>тест</b>");
    for (const std::string* csv : {&attempts, &lines}) {
        // Both CSVs open with the UTF-8 byte order mark, which marks their encoding.
        EXPECT_EQ(csv->substr(0, 3), "\xEF\xBB\xBF");
        // Equal counts mean every line feed is part of a CR LF pair.
        EXPECT_EQ(count_of(*csv, "\r\n"), count_of(*csv, "\n")) << "CR LF line ends only";
        // No line may begin with a comma, so no row starts with an empty first cell.
        EXPECT_EQ(count_of(*csv, "\n,"), 0u);
        // In both files the formula name appears quoted as a whole, with an apostrophe before the
        // equals sign and its inner quotes doubled.
        EXPECT_NE(csv->find("\"'=HYPERLINK(\"\"http://example.invalid\"\",\"\"x\"\")\""),
                  std::string::npos);
    }
    // One header line plus one line per attempt: 1 + 30 = 31.
    EXPECT_EQ(count_of(attempts, "\r\n"), 31u);
    // The lines file has more than 20 lines for each of the 30 attempts.
    EXPECT_GT(count_of(lines, "\r\n"), 30u * 20u);
    // No script tag survives. The learner's name and the title appear escaped instead.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;тест&lt;/b&gt;"), std::string::npos);
    // None of these may appear, so opening the report fetches nothing.
    for (const char* fetch : {"src=", "href=", "url(", "@import", "<link", "<img", "<iframe"})
        EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
    // One learner section per attempt, and the page break rule puts them on separate printed
    // pages.
    EXPECT_EQ(count_of(html, "<section class=\"learner\">"), 30u);
    EXPECT_NE(html.find("page-break-before: always"), std::string::npos);
    EXPECT_GT(count_of(html, ">ДА</td>"), 30u);
    EXPECT_GT(count_of(html, ">НЕ</td>"), 30u);
}

TEST_F(Collect, TheClassFilesMadeInPartsAreTheFilesMadeWhole) {
    // A further record is delivered with a name holding a quote and a comma. It has to be quoted,
    // with its inner quotes doubled, wherever the streamed output happens to split it.
    attempts_[3].learner.name = "Иван \"Ваньо\", 7а";
    kiv::test_support::deliver_all(test(), identity_, {attempts_[3]}, folder_, root_ / "outbox");
    const Collection c = collect(test(), {folder_}, 50);
    // Small parts, so that every file is handed on in many.
    std::string parts;
    std::size_t handed_on = 0;
    // Gathers every part handed on and counts them. Returning true tells TextOut the part was
    // written.
    const kiv::platform::WritePart keep = [&](std::string_view part) {
        parts += part;
        ++handed_on;
        return true;
    };
    const auto in_parts = [&](const std::function<void(TextOut&)>& make) {
        parts.clear();
        handed_on = 0;
        // A 512-byte buffer hands output on in pieces. More than five pieces shows each file
        // really was split.
        TextOut out(keep, 512);
        make(out);
        EXPECT_TRUE(out.finish());
        EXPECT_GT(handed_on, 5u);
        return parts;
    };
    // Each file streamed in parts must equal, byte for byte, the same file made as one string.
    EXPECT_EQ(in_parts([&](TextOut& out) { attempts_csv(c, out); }), attempts_csv(c));
    EXPECT_EQ(in_parts([&](TextOut& out) { lines_csv(c, test(), out); }), lines_csv(c, test()));
    EXPECT_EQ(in_parts([&](TextOut& out) { report_html(c, test(), "т", out); }),
              report_html(c, test(), "т"));

    // A part that cannot be written is told at the end.
    const kiv::platform::WritePart refuse_second = [&](std::string_view) {
        // The counter reaches 1 on the first call, which returns true, and 2 on the second, which
        // returns false. Every later call also returns false.
        return ++handed_on < 2;
    };
    handed_on = 0;
    TextOut refused(refuse_second, 4096);
    lines_csv(c, test(), refused);
    // The refusal comes after output has begun, yet finish must still report it by returning
    // false.
    EXPECT_FALSE(refused.finish());

    // An empty result means all three files were written. The files on disk must match the strings
    // built in memory.
    ASSERT_TRUE(write_class_files(c, test(), "т", root_ / "out").empty());
    EXPECT_EQ(file_bytes(root_ / "out" / "lines.csv"), lines_csv(c, test()));
    EXPECT_EQ(file_bytes(root_ / "out" / "report.html"), report_html(c, test(), "т"));
}

TEST_F(Collect, ManyThreadsGiveTheFilesOneThreadGives) {
    add_hostile_files();
    // Duplicates on both sides of any split of the list: the first file of
    // an id in the sorted order is the one kept.
    for (std::size_t i = 0; i < paths_.size(); i += 7)
        fs::copy_file(paths_[i], folder_ / ("zz-copy-" + std::to_string(i) + ".json"));
    fs::copy_file(paths_[29], folder_ / "00-copy-of-last.json");
    // The single-worker run gives the reference output. The last argument is the worker count that
    // the loop below varies.
    const Collection one = collect(test(), {folder_}, 50, 1);
    ASSERT_EQ(one.attempts.size(), 30u);
    EXPECT_EQ(one.duplicates, 7u);
    const std::string attempts = attempts_csv(one);
    const std::string lines = lines_csv(one, test());
    const std::string html = report_html(one, test(), "т");
    // Every worker count must give byte-identical CSVs and report, duplicates and skipped files
    // included.
    for (const std::size_t workers : {2u, 3u, 8u, 64u}) {
        const Collection many = collect(test(), {folder_}, 50, workers);
        EXPECT_EQ(attempts_csv(many), attempts) << workers;
        EXPECT_EQ(lines_csv(many, test()), lines) << workers;
        EXPECT_EQ(report_html(many, test(), "т"), html) << workers;
    }
    // The files written side by side are the files made one at a time.
    ASSERT_TRUE(write_class_files(one, test(), "т", root_ / "out").empty());
    EXPECT_EQ(file_bytes(root_ / "out" / "attempts.csv"), attempts);
    EXPECT_EQ(file_bytes(root_ / "out" / "lines.csv"), lines);
    EXPECT_EQ(file_bytes(root_ / "out" / "report.html"), html);
}

TEST(SpreadWork, EveryIndexOnceEachWorkerAloneAndAFailureComesBack) {
    for (const std::size_t workers : {1u, 2u, 5u}) {
        constexpr std::size_t count = 1000;
        // One counter per index. Each must end at exactly one call.
        std::vector<std::atomic<int>> calls(count);
        // busy[w] goes up on entry and down on exit. A nonzero value on entry means worker w was
        // running two calls at once.
        std::vector<std::atomic<int>> busy(workers);
        std::atomic<bool> overlapped{false};
        spread_work(count, workers, [&](std::size_t worker, std::size_t i) {
            // A failed assertion here returns only from this call, not from the test.
            ASSERT_LT(worker, workers);
            if (busy[worker]++ != 0)
                overlapped = true;
            ++calls[i];
            --busy[worker];
        });
        EXPECT_FALSE(overlapped) << workers;
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(calls[i].load(), 1) << workers << " workers, index " << i;
    }
    // Index 10 throws, and the exception must come back out of spread_work to the caller.
    const auto fail_at_ten = [](std::size_t workers, std::atomic<std::size_t>& done) {
        spread_work(1000, workers, [&](std::size_t, std::size_t i) {
            if (i == 10)
                throw std::runtime_error("disk gone");
            ++done;
        });
    };
    std::atomic<std::size_t> done{0};
    EXPECT_THROW(fail_at_ten(1, done), std::runtime_error);
    // With one worker the indices run in order, so indices 0 to 9 complete before the throw: ten
    // in all, and none after it.
    EXPECT_EQ(done.load(), 10u) << "nothing is taken after the failure";
    // With three workers other indices may finish alongside, so only the rethrow is checked. done
    // is not reset and not read again.
    EXPECT_THROW(fail_at_ten(3, done), std::runtime_error);
    // For 1000 items the result stays between 1 and 8. For 10 or 0 items it is a single worker,
    // even with 64 as the second argument.
    EXPECT_GE(workers_for(1000, 1), 1u);
    EXPECT_LE(workers_for(1000, 1), 8u);
    EXPECT_EQ(workers_for(10, 64), 1u);
    EXPECT_EQ(workers_for(0, 64), 1u);
}

TEST_F(Collect, ThePassMarkIsTheTeachersFiles) {
    const kiv::test_support::TestPictureDecoder decoder;
    // Each run writes the built-in test file with a results table appended, then runs the
    // command-line collect against it. The pass mark therefore comes from the test file, not from
    // the records.
    const auto run = [&](const std::string& results_table) {
        const fs::path test_file = root_ / "test.toml";
        put_file(test_file, std::string(kiv::content::built_in_test_file()) + results_table);
        return kiv::app::plan_start({"--collect", path_to_utf8(folder_), "--test",
                                     path_to_utf8(test_file), "--out", path_to_utf8(root_ / "out")},
                                    decoder);
    };
    // Builds a results section that sets the folder and the pass percent.
    const auto table = [](int mark) {
        return "\n[results]\nfolder = \".\"\npass_percent = " + std::to_string(mark) + "\n";
    };
    // The records were written with a mark of 50.
    kiv::app::StartPlan plan = run(table(50));
    // At the records' own mark the exit code is 0, and the written CSV equals a direct collect
    // with 50.
    EXPECT_EQ(plan.exit_code, 0) << plan.err;
    EXPECT_EQ(file_bytes(root_ / "out" / "attempts.csv"),
              attempts_csv(collect(test(), {folder_}, 50)));
    EXPECT_NE(file_bytes(root_ / "out" / "report.html").find(", издържал."), std::string::npos);
    // A teacher who raised the mark since sees whom it fails.
    plan = run(table(60));
    // At 60, records that say passed fall under the mark. The exit code is 1 and the message says
    // so, yet the files are still written at the new mark.
    EXPECT_EQ(plan.exit_code, 1);
    EXPECT_NE(plan.err.find("записът казва „издържал“, а оценката е под прага"), std::string::npos)
        << plan.err;
    EXPECT_EQ(file_bytes(root_ / "out" / "attempts.csv"),
              attempts_csv(collect(test(), {folder_}, 60)));
    // Without a mark no one is said to have passed or failed.
    plan = run("");
    EXPECT_EQ(plan.exit_code, 0) << plan.err;
    EXPECT_EQ(file_bytes(root_ / "out" / "attempts.csv"),
              attempts_csv(collect(test(), {folder_}, std::nullopt)));
    // With no mark, the passed phrase appears nowhere in the report.
    EXPECT_EQ(file_bytes(root_ / "out" / "report.html").find(", издържал."), std::string::npos);
}

// A session that saved itself while the learner went on leaves records of
// the unfinished attempt before its last one: the attempt is counted once, as
// its graded record or else its latest, and the teacher is told how many
// records gave way. A graded record gives way to nothing, and a record under
// another learner's name replaces nobody's.
TEST_F(Collect, AnAttemptTheLearnerWentOnWithIsItsLastRecord) {
    const fs::path folder = root_ / "continued";
    fs::create_directories(folder);
    // A fixed base time plus a minute offset, so records differ only by the minutes given.
    const auto at = [](int minute) {
        return std::chrono::system_clock::time_point{} + std::chrono::hours(500000) +
               std::chrono::minutes(minute);
    };
    // Builds an attempt from the test's first lines, pairing each left text with the right text of
    // the same index. Every attempt starts at minute 0 and ends at the given minute.
    const auto attempt = [&](const std::string& registration, const std::string& name,
                             std::size_t lines, bool finished, int minute) {
        Attempt a;
        a.learner = {name, "7а"};
        a.registration = registration;
        for (std::size_t i = 0; i < lines; ++i)
            a.lines.push_back({test().Danni[0].text(static_cast<int>(i)),
                               test().Danni[1].text(static_cast<int>(i))});
        a.finished = finished;
        a.shown = at(0);
        a.ended = at(minute);
        return a;
    };
    // Four registrations. Ana's is reused below under a second learner name.
    const std::string ivo = "11111111-2222-4333-8444-555555555555";
    const std::string ana = "66666666-7777-4888-9999-aaaaaaaaaaaa";
    const std::string boyan = "bbbbbbbb-cccc-4ddd-8eee-ffffffffffff";
    const std::string eli = "12345678-1234-4234-8234-123456789abc";
    const std::vector<Attempt> records = {
        // Ivo: graded, and records of the session saving itself stamped
        // later (a clock set back): the graded record is the attempt.
        attempt(ivo, "Иво", 25, true, 5),
        attempt(ivo, "Иво", 3, false, 10),
        attempt(ivo, "Иво", 7, false, 20),
        // Ana: saved, went on, then logged off: the later record.
        attempt(ana, "Ана", 9, false, 15),
        attempt(ana, "Ана", 2, false, 5),
        // Boyan: two records in the same second: the one with more lines.
        attempt(boyan, "Боян", 6, false, 7),
        attempt(boyan, "Боян", 4, false, 7),
        // Eli: graded twice is no continued attempt but a copy; both stay.
        attempt(eli, "Ели", 25, true, 8),
        attempt(eli, "Ели", 20, true, 9),
        // Ana's registration in another name: an attempt of its own.
        attempt(ana, "Ана Копие", 25, true, 40),
    };
    // Records of a Kiv that did not number them, in a folder copied by a tool
    // that gave every copy one time: the records' own times decide.
    const fs::file_time_type copied = fs::file_time_type::clock::now();
    // Giving every file one modification time leaves only the records' own times and line counts
    // to order them.
    for (const fs::path& path :
         kiv::test_support::deliver_all(test(), identity_, records, folder, root_ / "outbox"))
        fs::last_write_time(path, copied);

    const Collection c = collect(test(), {folder}, std::nullopt);
    EXPECT_TRUE(c.skipped.empty());
    // Four records give way: Ivo's two unfinished ones, Ana's earlier one and Boyan's shorter one.
    EXPECT_EQ(c.continued, 4u);
    std::multimap<std::string, const Record*> by_name;
    for (const CollectedAttempt& a : c.attempts)
        by_name.emplace(a.record.learner, &a.record);
    // Ten records minus the four that gave way leave six attempts: Ivo, Ana, Boyan, Eli twice, and
    // the second name on Ana's registration.
    ASSERT_EQ(by_name.size(), 6u);
    // Checks that a name has exactly one attempt. It returns a default record when there is none,
    // so later checks fail instead of dereferencing end.
    const auto only = [&](const std::string& name) {
        EXPECT_EQ(by_name.count(name), 1u) << name;
        const auto found = by_name.find(name);
        return found == by_name.end() ? Record{} : *found->second;
    };
    EXPECT_TRUE(only("Иво").completion);
    EXPECT_EQ(only("Иво").response.size(), 25u);
    EXPECT_FALSE(only("Ана").completion);
    EXPECT_EQ(only("Ана").response.size(), 9u);
    EXPECT_EQ(only("Боян").response.size(), 6u);
    EXPECT_EQ(by_name.count("Ели"), 2u);
    EXPECT_TRUE(only("Ана Копие").completion);
    // The summary line reports the count of four records that gave way.
    EXPECT_NE(summary_line(c).find("Не са броени отделно 4 по-ранни записа на продължени опити."),
              std::string::npos)
        << summary_line(c);
}

TEST(CsvCell, QuotesAndDefusesFormulas) {
    struct Case {
        std::string text;
        std::string cell;
    };
    // Commas, quotes and line feeds force quoting, with inner quotes doubled. A leading =, +, -, @
    // or tab gets an apostrophe. A leading carriage return gets both the apostrophe and quotes. An
    // equals sign inside the text and the empty string stay as they are.
    const Case cases[] = {{"Мария", "Мария"},
                          {"a,b", "\"a,b\""},
                          {"say \"hi\"", "\"say \"\"hi\"\"\""},
                          {"two\nlines", "\"two\nlines\""},
                          {"=1+2", "'=1+2"},
                          {"+359", "'+359"},
                          {"-3", "'-3"},
                          {"@SUM(A1)", "'@SUM(A1)"},
                          {"\tx", "'\tx"},
                          {"\rx", "\"'\rx\""},
                          {"a=b", "a=b"},
                          {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(csv_cell(c.text), c.cell) << c.text;
}

TEST_F(Collect, TheStartPlanWritesTheFilesAndSaysWhatWasSkipped) {
    const fs::path test_file = root_ / "built-in.toml";
    put_file(test_file, std::string(kiv::content::built_in_test_file()));
    const kiv::test_support::TestPictureDecoder decoder;
    const std::vector<std::string> clean{"--collect", path_to_utf8(folder_),
                                         "--test",    path_to_utf8(test_file),
                                         "--out",     path_to_utf8(root_ / "out")};
    // A clean run exits 0 without starting the window, prints a single line with the attempt
    // count, and writes all three files.
    kiv::app::StartPlan plan = kiv::app::plan_start(clean, decoder);
    EXPECT_EQ(plan.exit_code, 0) << plan.err;
    EXPECT_FALSE(plan.run);
    EXPECT_EQ(count_of(plan.out, "\n"), 1u) << plan.out;
    EXPECT_NE(plan.out.find("30 опита"), std::string::npos) << plan.out;
    for (const char* name : {"attempts.csv", "lines.csv", "report.html"})
        EXPECT_TRUE(fs::is_regular_file(root_ / "out" / name)) << name;

    add_hostile_files();
    plan = kiv::app::plan_start(clean, decoder);
    // Once hostile files are present the exit code is 1, and each skipped file is named on the
    // error output followed by a colon.
    EXPECT_EQ(plan.exit_code, 1);
    EXPECT_NE(plan.err.find("huge.json: "), std::string::npos) << plan.err;
    EXPECT_NE(plan.err.find("bad.json: "), std::string::npos) << plan.err;

    // Each argument list lacks a value or adds an unknown option. Every one must fail with a
    // message naming --collect.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"--collect"},
             {"--collect", path_to_utf8(folder_)},
             {"--collect", "--test", path_to_utf8(test_file)},
             {"--collect", path_to_utf8(folder_), "--test"},
             {"--collect", path_to_utf8(folder_), "--test", path_to_utf8(test_file), "--bogus"}}) {
        plan = kiv::app::plan_start(bad, decoder);
        EXPECT_EQ(plan.exit_code, 1);
        EXPECT_NE(plan.err.find("--collect"), std::string::npos) << plan.err;
    }
}

TEST_F(Collect, NothingAFileHoldsReachesTheTerminalAsAControl) {
    const fs::path test_file = root_ / "built-in.toml";
    put_file(test_file, std::string(kiv::content::built_in_test_file()));
    // A record of another test whose file name would retitle and clear the
    // teacher's terminal.
    kiv::content::TestContent other;
    other.Danni[0] = kiv::content::TextList({"София"});
    other.Danni[1] = kiv::content::TextList({"България"});
    // The foreign test's file name carries escape sequences, and its record is delivered under
    // that identity.
    const fs::path foreign = kiv::test_support::deliver_all(
        other, {"x\x1B]0;PWNED\x07\x1B[2J.toml", std::string(64, 'd')},
        kiv::test_support::class_attempts(other, 1, 1), folder_, {})[0];
    std::string bad_id = file_bytes(paths_[0]);
    bad_id.replace(bad_id.find("\"id\": \"L1\""), 10, "\"id\": \"L\\u001b[2J\"");

    struct Case {
        std::string name;  // the file's name in the folder
        std::string bytes; // its content; empty: already there
        std::string shown; // what the line about it must show
    };
    const Case cases[] = {
        {"name\x1B[31m.json", "{\"id\": ", "name\\u001B[31m.json: "},
        {"bell\x07\x9B"
         "2J.json",
         "[]", "bell\\u0007\\x9B2J.json: "},
        {"\xC2\x9B"
         "31m.txt",
         "x", "\\u009B31m.txt: "},
        {path_to_utf8(foreign.filename()), "", "urn:kiv:extension:test-file]“ съдържа"},
        {"component.json", bad_id, "L\\u001B[2J"},
        {"copy\x1B[8m.json", file_bytes(paths_[1]), "copy\\u001B[8m.json: "},
    };
    // Windows keeps characters below U+0020 out of file names: those rows
    // cannot be made there.
    const auto can_be_named = [](const std::string& name) {
#ifdef _WIN32
        // Any byte below 0x20 rules a name out on Windows, so that row is neither written nor
        // checked there.
        return std::none_of(name.begin(), name.end(),
                            [](char b) { return static_cast<unsigned char>(b) < 0x20; });
#else
        (void)name;
        return true;
#endif
    };
    // The row with empty bytes is the foreign record already in the folder, so only the other rows
    // are written.
    for (const Case& c : cases)
        if (!c.bytes.empty() && can_be_named(c.name))
            put_file(folder_ / kiv::content::files::path_from_utf8(c.name), c.bytes);

    const kiv::test_support::TestPictureDecoder decoder;
    const kiv::app::StartPlan plan =
        kiv::app::plan_start({"--collect", path_to_utf8(folder_), "--test", path_to_utf8(test_file),
                              "--out", path_to_utf8(root_ / "out")},
                             decoder);
    EXPECT_EQ(plan.exit_code, 1);
    for (const Case& c : cases)
        if (can_be_named(c.name)) {
            EXPECT_NE(plan.err.find(c.shown), std::string::npos) << c.shown << "\n" << plan.err;
        }
    for (const std::string* text : {&plan.out, &plan.err})
        for (const char byte : *text) {
            const auto b = static_cast<unsigned char>(byte);
            // Every byte of both outputs must be a line feed, or at least 0x20 and not DEL. Bytes
            // above 0x7F pass this check, so the two checks below cover valid UTF-8 and the
            // encoded U+009B.
            EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << static_cast<int>(b);
        }
    EXPECT_EQ(kiv::content::files::invalid_utf8_offset(plan.err), std::string::npos);
    EXPECT_EQ(plan.err.find("\xC2\x9B"), std::string::npos);
}

} // namespace
} // namespace kiv::results
