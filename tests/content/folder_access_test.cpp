// Pictures are read from the test's folder and nowhere else, links included.
#include "content/files/file_access.h"
#include "content/files/load_test_file.h"
#include "content/files/text_checks.h"
#include "support/test_picture_decoder.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace kiv::content::files;

void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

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
        write(m_root / "outside.tpic", kiv::test_support::tpic(2, 2));
        write(m_root / "test" / path_from_utf8("картини/връх.tpic"), kiv::test_support::tpic(2, 2));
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
    EXPECT_EQ(files.read("картини", 1000).status, FileAccess::Status::Missing);
    EXPECT_EQ(files.read("картини/връх.tpic", 10).status, FileAccess::Status::TooLarge);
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
    std::ofstream(test / "t.kiv") << "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\n"
                                     "picture = \"link.tpic\"\n";
    const kiv::test_support::TestPictureDecoder decoder;
    const std::string path = path_to_utf8(test / "t.kiv");
    const LoadResult r = load_test_file(path, decoder);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(describe(r.errors[0]),
              path + ":5:11: Картината „link.tpic“ е връзка към файл извън папката на теста. "
                     "Копирайте самата картина в папката на теста.");
}

TEST_F(FolderAccessTest, TestBesideItsPicturesLoadsThem) {
    std::ofstream(m_root / "test" / path_from_utf8("тест.kiv"))
        << "title = \"t\"\n[[pair]]\nleft = \"a\"\nright = \"b\"\npicture = "
           "\"картини\\\\връх.tpic\"\n";
    const kiv::test_support::TestPictureDecoder decoder;
    const LoadResult r =
        load_test_file(path_to_utf8(m_root / "test" / path_from_utf8("тест.kiv")), decoder);
    ASSERT_TRUE(r.content) << (r.errors.empty() ? "" : describe(r.errors[0]));
    ASSERT_NE(r.content->Graphika[1].picture, nullptr);
    EXPECT_EQ(r.content->Graphika[1].width, 30);
}

} // namespace
