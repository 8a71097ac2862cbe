// Turning results on at the start: the [results] table of Kiv's file and
// --results FOLDER, for the built-in test and for a file; the folder of the
// option must already be there.
#include "app/common/start_plan.h"
#include "content/files/file_access.h"
#include "platform/sha256.h"
#include "results/deliver.h"
#include "results/statement.h"
#include "support/record_folder.h"
#include "support/scratch_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kiv::app::plan_start;
using kiv::app::StartPlan;

// A minimal TOML test with one pair, which the cases extend with a [results] table.
const std::string pairs = "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n";

class ResultsStart : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, named after gtest's random seed and the test name,
    // so repeated or parallel runs do not share files.
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("kiv-results-start-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // remove_all clears anything left by an earlier run with the same seed and name. A results
        // subfolder is then made, because --results refuses a folder that does not exist.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "results");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Writes a file under the test folder and returns its path in UTF-8, the form in which
    // plan_start takes arguments.
    std::string write(const std::string& name, const std::string& text) const {
        // The name in UTF-8, as Kiv takes it on every system.
        const fs::path path = m_dir / kiv::content::files::path_from_utf8(name);
        kiv::test_support::put_file(path, text);
        return kiv::content::files::path_to_utf8(path);
    }
    StartPlan start(const std::vector<std::string>& args) const {
        return plan_start(args, m_decoder);
    }
    // A refused start does not run, exits with 1, shows an error box and puts the given words in
    // its message.
    static void expect_refused(const StartPlan& plan, const std::string& words) {
        EXPECT_FALSE(plan.run);
        EXPECT_EQ(plan.exit_code, 1);
        EXPECT_TRUE(plan.error_box);
        EXPECT_NE(plan.err.find(words), std::string::npos) << plan.err;
    }

    fs::path m_dir;
    kiv::base::NoPictureDecoder m_decoder;
};

TEST_F(ResultsStart, NoOptionAndNoTableKeepNothing) {
    EXPECT_FALSE(start({}).results);
    const StartPlan plan = start({write("plain.toml", pairs)});
    ASSERT_TRUE(plan.run) << plan.err;
    EXPECT_FALSE(plan.results);
}

TEST_F(ResultsStart, OptionWithTheBuiltInTestNamesItByTheEmbeddedFile) {
    const std::string folder = (m_dir / "results").string();
    const StartPlan plan = start({"--results", folder});
    ASSERT_TRUE(plan.run) << plan.err;
    EXPECT_FALSE(plan.content);
    ASSERT_TRUE(plan.results);
    EXPECT_EQ(plan.results->folder, fs::path(folder));
    EXPECT_FALSE(plan.results->pass_percent);
    EXPECT_FALSE(plan.results->ask_class);
    // With no file given, the identity is the SHA-256 of the built-in test file, 64 hex characters
    // long.
    EXPECT_EQ(plan.identity.sha256, kiv::platform::sha256_hex(kiv::content::built_in_test_file()));
    EXPECT_EQ(plan.identity.sha256.size(), 64u);
    EXPECT_FALSE(plan.identity.file_name.empty());
}

TEST_F(ResultsStart, TableFolderIsReadFromTheTestFilesFolder) {
    const std::string text =
        pairs + "[results]\nfolder = \"results\"\npass_percent = 60\nask = [\"name\", \"class\"]\n";
    const std::string file = write("table.toml", text);
    // Started from elsewhere: the folder still comes from the file's place.
    const fs::path before = fs::current_path();
    // The working directory is moved away and restored before any assertion, so a failing ASSERT
    // cannot leave the process in another directory, and a relative folder read from the working
    // directory would miss m_dir.
    fs::current_path(fs::temp_directory_path());
    const StartPlan plan = start({file});
    fs::current_path(before);
    ASSERT_TRUE(plan.run) << plan.err;
    ASSERT_TRUE(plan.results);
    EXPECT_EQ(plan.results->folder, m_dir / "results");
    EXPECT_EQ(plan.results->pass_percent, 60);
    // ask lists "class", so ask_class is set; pass_percent comes straight from the table.
    EXPECT_TRUE(plan.results->ask_class);
    EXPECT_EQ(plan.identity.file_name, "table.toml");
    EXPECT_EQ(plan.identity.sha256, kiv::platform::sha256_hex(text));
}

TEST_F(ResultsStart, TableFolderAbsoluteOrUncStaysAsWrittenAndMayBeMissing) {
    // A share that is down now is the outbox's business, not the start's.
    const fs::path absolute = m_dir / "elsewhere";
    // Each folder is written in single quotes, a TOML literal string, so the backslashes of the
    // UNC path reach the parser unescaped.
    const struct {
        std::string written; // as a TOML literal string
        fs::path folder;
    } cases[] = {
        {"\\\\server\\share\\7a", fs::path("\\\\server\\share\\7a")},
        {"//server/share/7a", fs::path("//server/share/7a")},
        {absolute.string(), absolute},
    };
    // None of these folders has to exist: the plan runs and keeps the path exactly as written.
    for (const auto& c : cases) {
        const StartPlan plan =
            start({write("t.toml", pairs + "[results]\nfolder = '" + c.written + "'\n")});
        ASSERT_TRUE(plan.run) << plan.err;
        ASSERT_TRUE(plan.results);
        EXPECT_EQ(plan.results->folder, c.folder) << c.written;
    }
}

TEST_F(ResultsStart, OptionTakesThePlaceOfTheTablesFolderAndKeepsItsRules) {
    fs::create_directories(m_dir / "other");
    const std::string file =
        write("t.toml", pairs + "[results]\nfolder = \"results\"\npass_percent = 75\n");
    const StartPlan plan = start({file, "--results", (m_dir / "other").string()});
    ASSERT_TRUE(plan.results) << plan.err;
    EXPECT_EQ(plan.results->folder, m_dir / "other");
    // The option replaces only the folder; pass_percent 75 still comes from the file's table.
    EXPECT_EQ(plan.results->pass_percent, 75);
}

TEST_F(ResultsStart, OptionWorksForEveryKindOfFile) {
    const std::string csv = write("pairs.csv", "left,right\nа,б\nв,г\n");
    const StartPlan plan = start({"--results", (m_dir / "results").string(), csv});
    ASSERT_TRUE(plan.run) << plan.err;
    ASSERT_TRUE(plan.results);
    EXPECT_EQ(plan.identity.file_name, "pairs.csv");
    // The hash is taken over the file's exact bytes, here a CSV file.
    EXPECT_EQ(plan.identity.sha256, kiv::platform::sha256_hex("left,right\nа,б\nв,г\n"));
}

TEST_F(ResultsStart, EachQuestionOfAFileIsATestOfItsOwnForResultsAndForCollect) {
    const std::string gift =
        write("две.gift", "::Столици:: Свържете. {\n=България -> София\n=Гърция -> Атина\n"
                          "=Сърбия -> Белград\n}\n\n"
                          "::Реки:: Свържете. {\n=Дунав -> Черно море\n=Марица -> Бяло море\n"
                          "=Струма -> Бяло море\n}\n");
    const std::string folder = (m_dir / "results").string();
    struct Case {
        std::string question; // as given after --question
        std::size_t number;
    };
    // A question can be named by number or by its title, and "Реки" is the second question.
    const Case cases[] = {{"1", 1}, {"2", 2}, {"Реки", 2}};
    std::vector<StartPlan> plans;
    for (const Case& c : cases) {
        plans.push_back(start({gift, "--question", c.question, "--results", folder}));
        const StartPlan& plan = plans.back();
        ASSERT_TRUE(plan.results) << c.question << ": " << plan.err;
        EXPECT_EQ(plan.identity.question, c.number) << c.question;
        // Every question shares the hash of the whole file; only the number after the slash in the
        // activity id tells them apart.
        EXPECT_EQ(plan.identity.sha256, plans.front().identity.sha256);
        EXPECT_EQ(kiv::results::activity_id(plan.identity),
                  "urn:kiv:test:sha256:" + plan.identity.sha256 + "/" + std::to_string(c.number));
    }
    EXPECT_NE(kiv::results::activity_id(plans[0].identity),
              kiv::results::activity_id(plans[1].identity));
    // A file of one test names no question.
    const StartPlan single = start({write("t.toml", pairs), "--results", folder});
    EXPECT_EQ(single.identity.question, 0u);
    // Searching from index 20, the end of the "urn:kiv:test:sha256:" prefix, shows that no
    // "/question" suffix follows the hash.
    EXPECT_EQ(kiv::results::activity_id(single.identity).find('/', 20), std::string::npos);

    // A learner's record of the second question, collected against each.
    const StartPlan& second = plans[1];
    kiv::results::deliver(*second.content, second.identity, *second.results,
                          kiv::test_support::class_attempts(*second.content, 1, 3).front(),
                          m_dir / "outbox");
    const auto collect = [&](const char* question) {
        return start(
            {"--collect", folder, "--test", gift, "--question", question, "--out", m_dir.string()});
    };
    // Collecting the results against question 1 fails with exit 1. The message names the file and
    // question 2, and tells the user to pass --question 2.
    const StartPlan against_first = collect("1");
    EXPECT_EQ(against_first.exit_code, 1);
    EXPECT_NE(against_first.err.find("друг тест („две.gift“, въпрос 2)"), std::string::npos)
        << against_first.err;
    EXPECT_NE(against_first.err.find("дайте --question 2."), std::string::npos)
        << against_first.err;
    const StartPlan against_second = collect("2");
    EXPECT_EQ(against_second.exit_code, 0) << against_second.err;
    // Against question 2 the single delivered attempt is counted.
    EXPECT_NE(against_second.out.find("1 опит"), std::string::npos) << against_second.out;
}

TEST_F(ResultsStart, OptionFolderMustAlreadyBeAFolder) {
    const std::string file = write("t.toml", pairs);
    expect_refused(start({"--results", (m_dir / "missing").string()}), "не съществува");
    expect_refused(start({file, "--results", (m_dir / "missing").string()}), "Kiv не създава");
    expect_refused(start({"--results", file}), "не е папка");
    // A refused start leaves the missing folder uncreated.
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

TEST_F(ResultsStart, OptionMisusedIsRefusedWithTheUsage) {
    const std::string folder = (m_dir / "results").string();
    const std::string file = write("t.toml", pairs);
    // The refused uses are: a missing value, the option combined with --check or --convert, and a
    // repeated --results.
    const std::vector<std::vector<std::string>> wrong = {
        {"--results"},
        {file, "--results"},
        {"--results", "--check", file},
        {"--results", folder, "--check", file},
        {"--results", folder, "--convert", file, (m_dir / "out.toml").string()},
        {"--results", folder, "--results", folder},
    };
    for (const auto& args : wrong) {
        const StartPlan plan = start(args);
        EXPECT_FALSE(plan.run) << args.size();
        EXPECT_EQ(plan.exit_code, 1);
        EXPECT_NE(plan.err.find("--results"), std::string::npos) << plan.err;
        EXPECT_NE(plan.err.find("Употреба"), std::string::npos) << plan.err;
    }
    // The usage text itself documents the option with its folder argument.
    EXPECT_NE(kiv::app::usage_text().find("--results ПАПКА"), std::string::npos);
}

} // namespace
