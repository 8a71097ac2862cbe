// kiv --convert of a file that carries its pictures (Moodle XML, a QTI
// package): the pictures come out as files in a new folder beside OUT, all of
// them or none, never over or through what is already there.

#include "app/common/picture_folder.h"
#include "app/common/start_plan.h"
#include "content/files/file_access.h"
#include "support/scratch_folder.h"
#include "support/test_picture_decoder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>

namespace fs = std::filesystem;
using kiv::test_support::file_bytes;
using kiv::test_support::make_link;
using kiv::test_support::put_file;

namespace kiv::convert_pictures {
namespace {

const std::vector<std::string> flags{"bulgaria.png", "rumaniya.png", "italiya.png",
                                     "germaniya.png"};

class ConvertPictures : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_ / "victim");
        put_file(folder_ / "victim" / "own.png", "the teacher's own picture");
    }
    // Cyrillic names as Kiv makes them on every system, not in Windows'
    // code page.
    static fs::path utf8(const std::string& name) { return content::files::path_from_utf8(name); }
    static fs::path example(const std::string& name) { return fs::path(KIV_EXAMPLES_DIR) / name; }
    static std::set<std::string> entries(const fs::path& folder) {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            names.insert(entry.path().filename().string());
        return names;
    }
    app::StartPlan convert(const fs::path& in, const fs::path& out) const {
        return app::plan_start({"--convert", in.string(), out.string()}, decoder_);
    }
    // The victim folder as it was made: one file, unchanged.
    void expect_victim_untouched() const {
        EXPECT_EQ(entries(folder_ / "victim"), std::set<std::string>{"own.png"});
        EXPECT_EQ(file_bytes(folder_ / "victim" / "own.png"), "the teacher's own picture");
    }

    test_support::TestPictureDecoder decoder_;
    kiv::test_support::ScratchFolder scratch_{"kiv-convert-pictures"};
    const fs::path folder_ = scratch_.path();
};

// The flags samples carry the same four pictures that lie beside
// znamena.kiv: converted, OUT names them in its folder, byte for byte the
// same files, and OUT checks clean.
TEST_F(ConvertPictures, WritesTheCarriedPicturesBesideOutAndOutChecksClean) {
    for (const char* in : {"znamena.moodle.xml", "znamena.qti.zip"}) {
        SCOPED_TRACE(in);
        const fs::path out = folder_ / (std::string(in) + ".kiv");
        const std::string folder_name = std::string(in) + "-картини";
        const auto plan = convert(example(in), out);
        ASSERT_EQ(plan.exit_code, 0) << plan.err;
        EXPECT_EQ(plan.err, "");
        EXPECT_NE(plan.out.find("4 картини, които " + example(in).string() +
                                " носи в себе си, са записани в новата папка „" + folder_name +
                                "“"),
                  std::string::npos)
            << plan.out;
        const std::set<std::string> expected(flags.begin(), flags.end());
        EXPECT_EQ(entries(folder_ / utf8(folder_name)), expected);
        const std::string text = file_bytes(out);
        for (const std::string& flag : flags) {
            EXPECT_EQ(file_bytes(folder_ / utf8(folder_name) / flag),
                      file_bytes(example("znamena") / flag))
                << flag;
            EXPECT_NE(text.find("picture = \"" + folder_name + "/" + flag + "\""),
                      std::string::npos)
                << text;
        }
        const auto check = app::plan_start({"--check", out.string()}, decoder_);
        EXPECT_EQ(check.exit_code, 0) << check.err;
        EXPECT_NE(check.out.find("наред: 4 двойки"), std::string::npos) << check.out;
    }
}

// A name already taken where the folder would go, by a file, a folder or a
// link: nothing is written, what is there stays as it was.
TEST_F(ConvertPictures, RefusesAFolderNameThatIsTaken) {
    const fs::path in = example("znamena.qti.zip");
    put_file(folder_ / utf8("a-картини"), "a file");
    fs::create_directory(folder_ / utf8("b-картини"));
    put_file(folder_ / utf8("b-картини") / "bulgaria.png", "an older picture");
    std::vector<std::string> outs{"a", "b"};
    if (make_link(folder_ / "victim", folder_ / utf8("c-картини")))
        outs.push_back("c");
    for (const std::string& out : outs) {
        SCOPED_TRACE(out);
        const auto plan = convert(in, folder_ / (out + ".kiv"));
        EXPECT_EQ(plan.exit_code, 1);
        EXPECT_NE(plan.err.find("вече има нещо с това име"), std::string::npos) << plan.err;
        EXPECT_NE(plan.err.find("преместете или изтрийте „" + out + "-картини“"), std::string::npos)
            << plan.err;
        EXPECT_FALSE(fs::exists(folder_ / (out + ".kiv")));
    }
    EXPECT_EQ(file_bytes(folder_ / utf8("a-картини")), "a file");
    EXPECT_EQ(entries(folder_ / utf8("b-картини")), std::set<std::string>{"bulgaria.png"});
    EXPECT_EQ(file_bytes(folder_ / utf8("b-картини") / "bulgaria.png"), "an older picture");
    expect_victim_untouched();
}

// OUT in a folder that does not exist: said as for any OUT, nothing made.
TEST_F(ConvertPictures, AnOutInNoFolderIsSaidSo) {
    const auto plan = convert(example("znamena.moodle.xml"), folder_ / "none" / "out.kiv");
    EXPECT_EQ(plan.exit_code, 1);
    EXPECT_NE(plan.err.find("папката на изхода не съществува. Създайте я"), std::string::npos)
        << plan.err;
    EXPECT_EQ(entries(folder_), std::set<std::string>{"victim"});
}

// OUT refused after the pictures were written: they go again, folder and
// all, and OUT stays as it was.
TEST_F(ConvertPictures, LeavesNoPicturesWhenOutCannotBeWritten) {
    const fs::path in = example("znamena.moodle.xml");
    const fs::path kept = folder_ / "kept.kiv";
    put_file(kept, "title = \"kept\"\n");
    fs::permissions(kept, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto read_only = convert(in, kept);
    EXPECT_EQ(read_only.exit_code, 1);
    EXPECT_NE(read_only.err.find("само за четене"), std::string::npos) << read_only.err;
    EXPECT_EQ(file_bytes(kept), "title = \"kept\"\n");
    EXPECT_FALSE(fs::exists(folder_ / utf8("kept-картини")));

    std::set<std::string> expected{"kept.kiv", "victim"};
    if (make_link(folder_ / "victim" / "own.png", folder_ / "linked.kiv")) {
        expected.insert("linked.kiv");
        const auto linked = convert(in, folder_ / "linked.kiv");
        EXPECT_EQ(linked.exit_code, 1);
        EXPECT_NE(linked.err.find("връзка"), std::string::npos) << linked.err;
    }
    expect_victim_untouched();
    EXPECT_EQ(entries(folder_), expected);
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) |
                                (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
        text += digits[(n >> 18) & 63];
        text += digits[(n >> 12) & 63];
        text += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return text;
}

// The limits a picture is read against still hold: a carried picture over
// them stops the convert before anything is written.
TEST_F(ConvertPictures, APictureOverTheLimitsWritesNothing) {
    const auto sub = [](const std::string& name, const std::vector<std::uint8_t>& bytes,
                        const std::string& answer) {
        return "<subquestion format=\"html\"><text><![CDATA[" + answer +
               " <img src=\"@@PLUGINFILE@@/" + name + "\">]]></text><file name=\"" + name +
               "\" path=\"/\" encoding=\"base64\">" + base64(bytes) + "</file><answer><text>" +
               answer + "!</text></answer></subquestion>\n";
    };
    const fs::path in = folder_ / "big.moodle.xml";
    put_file(
        in, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz><question type=\"matching\"><name>"
            "<text>big</text></name><questiontext format=\"html\"><text>x</text></questiontext>\n" +
                sub("small.tpic", test_support::tpic(2, 2), "a") +
                sub("huge.tpic", test_support::tpic_header(5000, 5000), "b") +
                "</question></quiz>\n");
    const auto plan = convert(in, folder_ / "big.kiv");
    EXPECT_EQ(plan.exit_code, 1);
    EXPECT_NE(plan.err.find("5000 × 5000"), std::string::npos) << plan.err;
    EXPECT_EQ(entries(folder_), (std::set<std::string>{"big.moodle.xml", "victim"}));
}

// The folder made, then something planted at a picture's name before it is
// written (another program at work in the folder): the picture is not
// written over it or through it, and what this run wrote goes again.
TEST_F(ConvertPictures, APlantedEntryStopsTheWritingAndWhatWasWrittenGoes) {
    const auto bytes = [](const std::string& text) {
        return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
    };
    const std::vector<content::files::PictureFile> pictures{
        {"first.png", bytes("first")}, {"second.png", bytes("second")}, {"third.png", bytes("3")}};
    struct Plant {
        std::string what;
        std::function<bool(const fs::path&)> plant;
    };
    const std::vector<Plant> plants{
        {"a file",
         [](const fs::path& at) {
             put_file(at, "someone else's");
             return true;
         }},
        {"a link",
         [this](const fs::path& at) { return make_link(folder_ / "victim" / "own.png", at); }},
        {"a folder", [](const fs::path& at) { return fs::create_directory(at); }},
    };
    for (std::size_t i = 0; i < plants.size(); ++i) {
        SCOPED_TRACE(plants[i].what);
        const fs::path target = folder_ / ("pictures-" + std::to_string(i));
        app::PictureFolder folder(target, "pictures");
        ASSERT_EQ(folder.create(), std::nullopt);
        // Planted in the hidden folder the pictures are written into.
        const fs::path hidden = folder.hidden();
        if (!plants[i].plant(hidden / "second.png"))
            continue; // no symbolic links for this user
        const auto why = folder.write(pictures);
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(why->find("„pictures/second.png“"), std::string::npos) << *why;
        EXPECT_NE(why->find("Нищо не е записано"), std::string::npos) << *why;
        // Only what was planted is left, as it was planted, and no folder
        // of the pictures' name.
        EXPECT_EQ(entries(hidden), std::set<std::string>{"second.png"});
        EXPECT_FALSE(fs::is_regular_file(hidden / "first.png"));
        EXPECT_FALSE(fs::exists(target));
        if (i == 0) {
            EXPECT_EQ(file_bytes(hidden / "second.png"), "someone else's");
        }
    }
    expect_victim_untouched();

    // Nothing planted: every picture whole, the folder named, and undo takes
    // all of it away.
    app::PictureFolder folder(folder_ / "clean", "clean");
    ASSERT_EQ(folder.create(), std::nullopt);
    ASSERT_EQ(folder.write(pictures), std::nullopt);
    EXPECT_FALSE(fs::exists(folder_ / "clean"));
    ASSERT_EQ(folder.name(), std::nullopt);
    EXPECT_FALSE(fs::exists(folder.hidden()));
    EXPECT_EQ(entries(folder_ / "clean"),
              (std::set<std::string>{"first.png", "second.png", "third.png"}));
    EXPECT_EQ(file_bytes(folder_ / "clean" / "second.png"), "second");
    folder.undo();
    EXPECT_FALSE(fs::exists(folder_ / "clean"));
}

} // namespace
} // namespace kiv::convert_pictures
