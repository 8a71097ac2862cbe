// Pictures are read from the test's folder and nowhere else, links included.
#include "content/files/file_access.h"
#include "content/files/load_test_file.h"
#include "content/files/text_checks.h"
#include "support/scratch_folder.h"
#include "support/test_picture_decoder.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace kiv::content::files;

using kiv::test_support::put_file;

class FolderAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_root =
            fs::temp_directory_path() /
            ("kiv-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(counter++));
        fs::remove_all(m_root);
        // Names in UTF-8 become paths only through path_from_utf8: a narrow
        // literal means the code page on Windows.
        fs::create_directories(m_root / "test" / path_from_utf8("картини"));
        put_file(m_root / "outside.tpic", kiv::test_support::tpic(2, 2));
        put_file(m_root / "test" / path_from_utf8("картини/връх.tpic"),
                 kiv::test_support::tpic(2, 2));
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Links need a file system and rights that allow them.
    bool link(const fs::path& target, const fs::path& link_path) {
        std::error_code ec;
        if (fs::is_directory(target))
            fs::create_directory_symlink(target, link_path, ec);
        else
            fs::create_symlink(target, link_path, ec);
        return !ec;
    }

    fs::path m_root;
};

TEST_F(FolderAccessTest, ReadsFilesUnderTheFolderByUtf8Names) {
    const FolderAccess files(m_root / "test");
    EXPECT_EQ(files.read("картини/връх.tpic", 1000).status, FileAccess::Status::Read);
    EXPECT_EQ(files.read("картини/връх.tpic", 1000).bytes, kiv::test_support::tpic(2, 2));
    EXPECT_EQ(files.read("картини/няма.tpic", 1000).status, FileAccess::Status::Missing);
    EXPECT_EQ(files.read("картини", 1000).status, FileAccess::Status::Folder);
    EXPECT_EQ(files.read("картини/връх.tpic", 10).status, FileAccess::Status::TooLarge);
}

// Windows finds a file by its name in any letter case, Linux does not: both
// refuse a name written in other case than stored, and say the stored one.
TEST_F(FolderAccessTest, ANameInOtherCaseIsRefusedWithTheNameTheFileHas) {
    const fs::path test = m_root / "test";
    fs::create_directories(test / "Flags");
    put_file(test / "Flags" / "BULGARIA.PNG", kiv::test_support::tpic(2, 2));
    put_file(test / path_from_utf8("картини/Мусала.tpic"), kiv::test_support::tpic(2, 2));
    const FolderAccess files(test);
    struct Case {
        const char* written;
        FileAccess::Status status;
        const char* stored;
    };
    const Case cases[] = {
        {"Flags/BULGARIA.PNG", FileAccess::Status::Read, ""},
        {"Flags/bulgaria.png", FileAccess::Status::OtherCase, "Flags/BULGARIA.PNG"},
        {"flags/BULGARIA.PNG", FileAccess::Status::OtherCase, "Flags/BULGARIA.PNG"},
        {"FLAGS/Bulgaria.Png", FileAccess::Status::OtherCase, "Flags/BULGARIA.PNG"},
        {"КАРТИНИ/мусала.tpic", FileAccess::Status::OtherCase, "картини/Мусала.tpic"},
        {"flags", FileAccess::Status::OtherCase, "Flags"},
        {"flags/romania.png", FileAccess::Status::Missing, ""},
        {"картини/Мусала.png", FileAccess::Status::Missing, ""},
    };
    for (const Case& c : cases) {
        const FileAccess::Result r = files.read(c.written, 1000);
        EXPECT_EQ(r.status, c.status) << c.written;
        EXPECT_EQ(r.stored_path, c.stored) << c.written;
    }

    put_file(test / "t.kiv", "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n"
                             "picture = \"flags\\\\bulgaria.png\"\n");
    const kiv::test_support::TestPictureDecoder decoder;
    const std::string path = path_to_utf8(test / "t.kiv");
    const LoadResult r = load_test_file(path, decoder);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(describe(r.errors[0]),
              path + ":5:11: Картината „flags\\bulgaria.png“ е записана в теста с други главни "
                     "и малки букви: файлът се казва „Flags/BULGARIA.PNG“. Напишете името точно "
                     "така, за да се отваря тестът еднакво в Windows и в Linux.");
}

TEST_F(FolderAccessTest, LinksThatLeaveTheFolderAreRefused) {
    const fs::path test = m_root / "test";
    if (!link(m_root / "outside.tpic", test / "link.tpic") || !link(m_root, test / "up") ||
        !link(test / path_from_utf8("картини/връх.tpic"), test / "inside.tpic"))
        GTEST_SKIP() << "no symbolic links here";
    const FolderAccess files(test);
    EXPECT_EQ(files.read("link.tpic", 1000).status, FileAccess::Status::Outside);
    EXPECT_EQ(files.read("up/outside.tpic", 1000).status, FileAccess::Status::Outside);
    EXPECT_EQ(files.read("inside.tpic", 1000).status, FileAccess::Status::Read);

    // The whole load names the picture and what to do.
    put_file(test / "t.kiv", "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n"
                             "picture = \"link.tpic\"\n");
    const kiv::test_support::TestPictureDecoder decoder;
    const std::string path = path_to_utf8(test / "t.kiv");
    const LoadResult r = load_test_file(path, decoder);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(describe(r.errors[0]),
              path + ":5:11: Картината „link.tpic“ е връзка към файл извън папката на теста. "
                     "Копирайте самата картина в папката на теста.");
}

// A sibling folder whose name starts with the test folder's ("test" and
// "test-other") is outside it: the folders are compared part by part.
TEST_F(FolderAccessTest, ASiblingFolderWithALongerNameIsOutside) {
    const fs::path test = m_root / "test";
    const fs::path other = m_root / "test-other";
    fs::create_directories(other / "sub");
    put_file(other / "x.tpic", kiv::test_support::tpic(2, 2));
    put_file(other / "sub" / "y.tpic", kiv::test_support::tpic(2, 2));
    if (!link(other / "x.tpic", test / "x.tpic") || !link(other / "sub", test / "sub") ||
        !link(m_root / "test-other", test / "whole"))
        GTEST_SKIP() << "no symbolic links here";
    const FolderAccess files(test);
    for (const char* path : {"x.tpic", "sub/y.tpic", "whole/x.tpic", "whole/sub/y.tpic"})
        EXPECT_EQ(files.read(path, 1000).status, FileAccess::Status::Outside) << path;
    // The same folder named with a trailing separator still holds its own.
    const FolderAccess trailing(test / "");
    EXPECT_EQ(trailing.read("картини/връх.tpic", 1000).status, FileAccess::Status::Read);
    EXPECT_EQ(trailing.read("x.tpic", 1000).status, FileAccess::Status::Outside);
}

// What is named as a picture but is no file gets its own sentence, not
// "missing"; nothing is opened that could wait for ever.
TEST_F(FolderAccessTest, AFolderOrAPipeNamedAsAPictureIsSaidToBeSo) {
    const fs::path test = m_root / "test";
    struct Case {
        std::string picture;
        std::string sentence;
    };
    std::vector<Case> cases = {{"картини", "“ е папка, а не картина. Напишете пътя до самия "
                                           "файл с картината."}};
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((test / "pipe.png").c_str(), 0644), 0);
    EXPECT_EQ(FolderAccess(test).read("pipe.png", 1000).status, FileAccess::Status::NotAFile);
    cases.push_back({"pipe.png", "“ не е обикновен файл (а канал, устройство или гнездо)."});
#endif
    const kiv::test_support::TestPictureDecoder decoder;
    for (const Case& c : cases) {
        put_file(test / "t.toml", "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n"
                                  "picture = \"" +
                                      c.picture + "\"\n");
        const std::string path = path_to_utf8(test / "t.toml");
        const LoadResult r = load_test_file(path, decoder);
        ASSERT_EQ(r.errors.size(), 1u) << c.picture;
        EXPECT_EQ(describe(r.errors[0]).rfind(path + ":5:11: „" + c.picture + c.sentence, 0), 0u)
            << describe(r.errors[0]);
    }
}

TEST_F(FolderAccessTest, TestBesideItsPicturesLoadsThem) {
    put_file(m_root / "test" / path_from_utf8("тест.kiv"),
             "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\npicture = "
             "\"картини\\\\връх.tpic\"\n");
    const kiv::test_support::TestPictureDecoder decoder;
    const LoadResult r =
        load_test_file(path_to_utf8(m_root / "test" / path_from_utf8("тест.kiv")), decoder);
    ASSERT_TRUE(r.content) << (r.errors.empty() ? "" : describe(r.errors[0]));
    ASSERT_NE(r.content->Graphika[1].picture, nullptr);
    EXPECT_EQ(r.content->Graphika[1].width, 30);
}

} // namespace
