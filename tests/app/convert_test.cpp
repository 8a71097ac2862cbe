// kiv --convert IN OUT as an attacker would call it: OUT named as IN by
// another name, links planted at OUT or beside it, a read-only OUT. The
// teacher's files stay as they were; OUT keeps its permissions.

#include "app/common/start_plan.h"
#include "support/scratch_folder.h"
#include "support/test_picture_decoder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using kiv::test_support::file_bytes;
using kiv::test_support::make_link;
using kiv::test_support::put_file;

namespace {

const std::string csv_test = "left,right\nFrance,Paris\nItaly,Rome\nSpain,Madrid\n";

class Convert : public ::testing::Test {
protected:
    void SetUp() override {
        victim_ = folder_ / "victim.txt";
        put_file(victim_, "the teacher's own file");
    }
    kiv::app::StartPlan convert(const fs::path& in, const fs::path& out) const {
        return kiv::app::plan_start({"--convert", in.string(), out.string()}, decoder_);
    }

    kiv::test_support::TestPictureDecoder decoder_;
    kiv::test_support::ScratchFolder scratch_{"kiv-convert"};
    const fs::path folder_ = scratch_.path();
    fs::path victim_;
};

TEST_F(Convert, WritesOutAndKeepsItsInput) {
    // The input named as the temporary file of the output once was.
    const fs::path in = folder_ / "y.toml.kiv-tmp";
    const fs::path out = folder_ / "y.toml";
    put_file(in, csv_test);
    const auto plan = convert(in, out);
    EXPECT_EQ(plan.exit_code, 0) << plan.err;
    EXPECT_EQ(file_bytes(in), csv_test);
    EXPECT_NE(file_bytes(out).find("Paris"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3);
}

TEST_F(Convert, NeverWritesOverItsInputByAnyName) {
    const fs::path in = folder_ / "in.csv";
    put_file(in, csv_test);
    fs::create_directory(folder_ / "sub");
    fs::create_hard_link(in, folder_ / "second-name.csv");
    std::vector<fs::path> outs = {in, folder_ / "sub" / ".." / "in.csv",
                                  folder_ / "second-name.csv"};
    if (make_link(in, folder_ / "link.csv"))
        outs.push_back(folder_ / "link.csv");
    for (const fs::path& out : outs) {
        SCOPED_TRACE(out.string());
        const auto plan = convert(in, out);
        EXPECT_EQ(plan.exit_code, 1);
        EXPECT_NE(plan.err.find("това е файлът, от който се чете"), std::string::npos) << plan.err;
        EXPECT_EQ(file_bytes(in), csv_test);
    }
}

TEST_F(Convert, NeverWritesThroughALinkAtOutOrBesideIt) {
    const fs::path in = folder_ / "in.csv";
    put_file(in, csv_test);
    const fs::path out = folder_ / "z.toml";
    if (!make_link(victim_, folder_ / "z.toml.kiv-tmp") ||
        !make_link(victim_, folder_ / ".z.toml.kiv-tmp"))
        GTEST_SKIP() << "this system lets no one here make a symbolic link";
    const auto written = convert(in, out);
    EXPECT_EQ(written.exit_code, 0) << written.err;
    EXPECT_EQ(file_bytes(victim_), "the teacher's own file");
    EXPECT_TRUE(fs::is_symlink(folder_ / "z.toml.kiv-tmp"));
    EXPECT_TRUE(fs::is_symlink(folder_ / ".z.toml.kiv-tmp"));

    // OUT itself a link: refused with a sentence, neither end changed.
    const fs::path linked = folder_ / "linked.toml";
    ASSERT_TRUE(make_link(victim_, linked));
    const auto refused = convert(in, linked);
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("връзка"), std::string::npos) << refused.err;
    EXPECT_EQ(file_bytes(victim_), "the teacher's own file");
    EXPECT_TRUE(fs::is_symlink(linked));
}

TEST_F(Convert, RefusesAReadOnlyOutWithASentence) {
    const fs::path in = folder_ / "in.csv";
    put_file(in, csv_test);
    const fs::path out = folder_ / "kept.toml";
    put_file(out, "title = \"kept\"\n");
    fs::permissions(out, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto plan = convert(in, out);
    EXPECT_EQ(plan.exit_code, 1);
    EXPECT_NE(plan.err.find("само за четене"), std::string::npos) << plan.err;
    EXPECT_EQ(file_bytes(out), "title = \"kept\"\n");
}

TEST_F(Convert, RefusesAFolderAndAMissingFolderAsOut) {
    const fs::path in = folder_ / "in.csv";
    put_file(in, csv_test);
    fs::create_directory(folder_ / "folder.toml");
    struct Case {
        fs::path out;
        std::string sentence;
    };
    for (const Case& c : {Case{folder_ / "folder.toml", "не е обикновен файл"},
                          Case{folder_ / "none" / "out.toml", "папката"}}) {
        SCOPED_TRACE(c.out.string());
        const auto plan = convert(in, c.out);
        EXPECT_EQ(plan.exit_code, 1);
        EXPECT_NE(plan.err.find(c.sentence), std::string::npos) << plan.err;
    }
    EXPECT_TRUE(fs::is_empty(folder_ / "folder.toml"));
}

#ifndef _WIN32
TEST_F(Convert, KeepsTheModeOfOut) {
    const fs::path in = folder_ / "in.csv";
    put_file(in, csv_test);
    const fs::path out = folder_ / "shared.toml";
    put_file(out, "old");
    ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
    const auto plan = convert(in, out);
    EXPECT_EQ(plan.exit_code, 0) << plan.err;
    struct stat after {};
    ASSERT_EQ(::stat(out.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(file_bytes(out).find("Paris"), std::string::npos);
}
#endif

} // namespace

namespace {

// OUT is always Kiv's own file: a name of another kind is refused before
// anything is read or written.
TEST_F(Convert, RefusesAnOutNamedAsAnotherKind) {
    const fs::path in = folder_ / "in.csv";
    put_file(in, csv_test);
    for (const char* name : {"out.csv", "out.txt", "out"}) {
        SCOPED_TRACE(name);
        const auto plan = convert(in, folder_ / name);
        EXPECT_EQ(plan.exit_code, 1);
        EXPECT_NE(plan.err.find("--convert записва файл на Kiv (TOML), а това име не свършва на "
                                ".kiv. Дайте име като out.kiv"),
                  std::string::npos)
            << plan.err;
        EXPECT_FALSE(fs::exists(folder_ / name));
    }
    EXPECT_EQ(convert(in, folder_ / "OUT.KIV").exit_code, 0);
}

// Picture names are kept as IN gives them: an OUT in another folder is
// written, and the pictures it will not find are named.
TEST_F(Convert, NamesThePicturesOutWillNotFind) {
    const fs::path in = folder_ / "in.kiv";
    put_file(in, "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\npicture = \"p.tpic\"\n");
    const std::vector<std::uint8_t> picture = kiv::test_support::tpic(2, 2);
    put_file(folder_ / "p.tpic", std::string(picture.begin(), picture.end()));
    fs::create_directory(folder_ / "sub");
    const auto away = convert(in, folder_ / "sub" / "out.kiv");
    EXPECT_EQ(away.exit_code, 0);
    EXPECT_NE(away.err.find(": 1 картина от папката на " + in.string() +
                            " не се намира от папката на изхода: „p.tpic“."),
              std::string::npos)
        << away.err;
    const auto beside = convert(in, folder_ / "beside.kiv");
    EXPECT_EQ(beside.exit_code, 0);
    EXPECT_EQ(beside.err, "");
}

// A mistyped option gets the one meant, wherever it stands.
TEST(StartPlan, AMistypedOptionGetsTheOneMeant) {
    const kiv::test_support::TestPictureDecoder decoder;
    for (const auto& [args, meant] :
         {std::pair{std::vector<std::string>{"--chek", "t.kiv"}, "--check"},
          std::pair{std::vector<std::string>{"--convret", "a.csv", "b.kiv"}, "--convert"},
          std::pair{std::vector<std::string>{"t.kiv", "--veresion"}, "--version"}}) {
        const auto plan = kiv::app::plan_start(args, decoder);
        EXPECT_EQ(plan.exit_code, 1);
        EXPECT_TRUE(plan.usage_error);
        EXPECT_NE(plan.err.find("Може би имате предвид „" + std::string(meant) + "“?"),
                  std::string::npos)
            << plan.err;
    }
}

} // namespace
