// Every path Kiv takes, deeper than MAX_PATH: the test file (--check, which
// the window's start shares), the pictures beside it, --convert IN OUT with
// the pictures folder it makes, and --collect FOLDER --test FILE --out DIR.
// Each is given in its plain spelling and in the \\?\ form a teacher may
// paste from another program; Windows's C library refuses both at this depth
// (its stat reads "?" as a wildcard), so each must reach the system through
// the platform's own calls.

#include "app/common/start_plan.h"
#include "content/content.h"
#include "content/files/file_access.h"
#include "platform/file_facts.h"
#include "platform/read_regular.h"
#include "support/large_png.h"
#include "support/scratch_folder.h"
#include "support/test_picture_decoder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using kiv::content::files::path_to_utf8;

// The scratch folder in the spelling under test.
enum class Spelling { Plain, Extended };

class LongPaths : public ::testing::TestWithParam<Spelling> {
protected:
    void SetUp() override {
        fs::path at = spelled(scratch_.path());
        // Eight folders of 40 characters: past 300 before a file's name.
        for (int i = 0; i < 8; ++i) {
            at /= L"резултати-на-седми-клас-от-теста-" + std::to_wstring(100000 + i);
            std::string detail;
            ASSERT_EQ(kiv::platform::make_new_folder(at, detail), kiv::platform::MadeFolder::Made)
                << path_to_utf8(at) << " " << detail;
        }
        ASSERT_GT(at.native().size(), 300u);
        deep_ = at;
    }
    fs::path spelled(const fs::path& plain) const {
        return GetParam() == Spelling::Extended ? fs::path(L"\\\\?\\" + plain.native()) : plain;
    }
    void put(const fs::path& file, const std::string& bytes) const {
        kiv::test_support::put_file(file, bytes);
        std::string back;
        ASSERT_EQ(kiv::platform::read_file(file, 1 << 20, back), kiv::platform::RegularRead::Read)
            << path_to_utf8(file);
        ASSERT_EQ(back, bytes);
    }
    static std::string png() {
        const auto bytes = kiv::test_support::one_colour_rgba16_png(4, 0xFFFF, 0, 0, 0xFFFF);
        return std::string(bytes.begin(), bytes.end());
    }
    kiv::app::StartPlan run(std::vector<std::string> args) const {
        return kiv::app::plan_start(args, decoder_);
    }

    kiv::test_support::ScratchFolder scratch_{"kiv-long-paths"};
    fs::path deep_;
    kiv::test_support::TestPictureDecoder decoder_;
};

INSTANTIATE_TEST_SUITE_P(Spellings, LongPaths,
                         ::testing::Values(Spelling::Plain, Spelling::Extended),
                         [](const auto& spelling) {
                             return spelling.param == Spelling::Plain ? "Plain" : "Extended";
                         });

TEST_P(LongPaths, CheckReadsTheTestAndThePictureBesideIt) {
    const fs::path test = deep_ / L"върхове.toml";
    put(test,
        "title = \"Върхове\"\ninstruction = \"и\"\n[[pair]]\nleft = \"Мусала\"\n"
        "right = \"2925\"\npicture = \"мусала.png\"\n[[pair]]\nleft = \"а\"\nright = \"б\"\n");
    put(deep_ / L"мусала.png", png());
    const kiv::app::StartPlan plan = run({"--check", path_to_utf8(test)});
    EXPECT_EQ(plan.exit_code, 0) << plan.err;
    EXPECT_NE(plan.out.find("картини: 1"), std::string::npos) << plan.out;

    // A missing picture is told as missing, not as a path the system refused.
    ASSERT_TRUE(kiv::platform::remove_file(deep_ / L"мусала.png"));
    const kiv::app::StartPlan missing = run({"--check", path_to_utf8(test)});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("мусала.png"), std::string::npos) << missing.err;
}

TEST_P(LongPaths, ConvertWritesOutAndItsPicturesFolder) {
    const fs::path in = deep_ / L"znamena.moodle.xml";
    std::string sample;
    ASSERT_EQ(kiv::platform::read_file(fs::path(KIV_EXAMPLES_DIR) / "znamena.moodle.xml", 1 << 24,
                                       sample),
              kiv::platform::RegularRead::Read);
    put(in, sample);
    const fs::path out = deep_ / L"знамена.kiv";
    const kiv::app::StartPlan plan = run({"--convert", path_to_utf8(in), path_to_utf8(out)});
    ASSERT_EQ(plan.exit_code, 0) << plan.err;
    EXPECT_EQ(kiv::platform::file_facts(out).kind, kiv::platform::FileKind::File);
    const fs::path pictures = deep_ / L"знамена-картини";
    EXPECT_EQ(kiv::platform::file_facts(pictures).kind, kiv::platform::FileKind::Folder);
    const auto names = kiv::platform::folder_entries(pictures, 100);
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(names->size(), 4u);
    // OUT and the pictures beside it make a test that checks clean.
    const kiv::app::StartPlan check = run({"--check", path_to_utf8(out)});
    EXPECT_EQ(check.exit_code, 0) << check.err;
}

TEST_P(LongPaths, CollectListsTheFolderAndWritesTheReports) {
    const fs::path records = deep_ / L"7а";
    std::string detail;
    ASSERT_EQ(kiv::platform::make_new_folder(records, detail), kiv::platform::MadeFolder::Made);
    put(records / L"бележка.txt", "не е запис");
    const fs::path test = deep_ / L"тест.toml";
    put(test, std::string(kiv::content::built_in_test_file()));
    const fs::path out = deep_ / L"отчет";
    ASSERT_EQ(kiv::platform::make_new_folder(out, detail), kiv::platform::MadeFolder::Made);
    const kiv::app::StartPlan plan = run({"--collect", path_to_utf8(records), "--test",
                                          path_to_utf8(test), "--out", path_to_utf8(out)});
    // The one entry is listed and skipped by name: the folder was read.
    EXPECT_NE(plan.err.find("бележка.txt"), std::string::npos) << plan.err;
    EXPECT_EQ(plan.err.find("не може да се отвори"), std::string::npos) << plan.err;
    for (const wchar_t* report : {L"attempts.csv", L"lines.csv", L"report.html"})
        EXPECT_EQ(kiv::platform::file_facts(out / report).kind, kiv::platform::FileKind::File)
            << path_to_utf8(out / report);
}

TEST_P(LongPaths, FactsOfWhatIsThereAndWhatIsNot) {
    put(deep_ / L"a.txt", "abc");
    struct Case {
        fs::path path;
        kiv::platform::FileKind kind;
        std::uint64_t size;
    } cases[] = {
        {deep_ / L"a.txt", kiv::platform::FileKind::File, 3},
        {deep_, kiv::platform::FileKind::Folder, 0},
        {deep_ / L"няма.txt", kiv::platform::FileKind::Missing, 0},
        {deep_ / L"няма" / L"a.txt", kiv::platform::FileKind::Missing, 0},
    };
    for (const Case& c : cases) {
        const kiv::platform::FileFacts facts = kiv::platform::file_facts(c.path);
        EXPECT_EQ(facts.kind, c.kind) << path_to_utf8(c.path);
        EXPECT_EQ(facts.size, c.size) << path_to_utf8(c.path);
    }
    std::string detail;
    EXPECT_EQ(kiv::platform::make_new_folder(deep_ / L"a.txt", detail),
              kiv::platform::MadeFolder::Taken);
    EXPECT_EQ(kiv::platform::make_new_folder(deep_ / L"няма" / L"x", detail),
              kiv::platform::MadeFolder::NoParent);
    EXPECT_TRUE(kiv::platform::remove_file(deep_ / L"a.txt"));
    EXPECT_EQ(kiv::platform::file_facts(deep_ / L"a.txt").kind, kiv::platform::FileKind::Missing);
}

} // namespace
