// Reading a file a learner could have put there: only a regular file is read,
// whatever stands at its name, and nothing there makes the reader wait; and
// asking what a name leads to, listing a folder and making one, likewise.

#include "platform/file_facts.h"
#include "platform/read_regular.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kiv::platform {
namespace {

namespace fs = std::filesystem;
using kiv::test_support::put_file;

#ifndef _WIN32
TEST(ReadRegular, ReadsOnlyARegularFileAndNeverWaits) {
    std::random_device device;
    const fs::path dir =
        fs::temp_directory_path() / ("kiv-read-regular-" + std::to_string(device()));
    fs::create_directories(dir / "folder");
    put_file(dir / "record.json", "{\"a\": 1}");
    put_file(dir / "large.json", std::string(5000, 'x'));
    put_file(dir / "empty.json", "");
    fs::create_symlink(dir / "record.json", dir / "link.json");
    fs::create_symlink(dir / "nowhere.json", dir / "dangling.json");
    // A pipe with no writer: opened to read in the ordinary way, it waits
    // for one for ever.
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);

    struct Case {
        fs::path path;
        RegularRead outcome;
        std::string bytes;
    };
    const Case cases[] = {
        {dir / "record.json", RegularRead::Read, "{\"a\": 1}"},
        {dir / "empty.json", RegularRead::Read, ""},
        {dir / "large.json", RegularRead::TooLarge, ""},
        {dir / "link.json", RegularRead::IsLink, ""},
        {dir / "dangling.json", RegularRead::IsLink, ""},
        {dir / "pipe.json", RegularRead::NotRegular, ""},
        {dir / "folder", RegularRead::NotRegular, ""},
        {"/dev/null", RegularRead::NotRegular, ""},
        {dir / "missing.json", RegularRead::Missing, ""},
        {dir / "record.json" / "below", RegularRead::Missing, ""},
    };
    std::string bytes = "left from before";
    for (const Case& c : cases) {
        EXPECT_EQ(read_regular(c.path, 4096, bytes), c.outcome) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
    }

    // A file whoever runs Kiv names (a test on the command line) is read
    // through a link at its name; a pipe is still not waited on.
    const Case followed[] = {
        {dir / "link.json", RegularRead::Read, "{\"a\": 1}"},
        {dir / "dangling.json", RegularRead::Missing, ""},
        {dir / "pipe.json", RegularRead::NotRegular, ""},
        {dir / "large.json", RegularRead::TooLarge, ""},
    };
    for (const Case& c : followed) {
        EXPECT_EQ(read_file(c.path, 4096, bytes), c.outcome) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
    }

    // What a name leads to, asked without opening it for reading.
    const std::pair<fs::path, FileFacts> facts[] = {
        {dir / "record.json", {FileKind::File, 8}},
        {dir / "link.json", {FileKind::File, 8}},
        {dir / "dangling.json", {FileKind::Missing, 0}},
        {dir / "pipe.json", {FileKind::Other, 0}},
        {"/dev/null", {FileKind::Other, 0}},
        {dir / "folder", {FileKind::Folder, 0}},
        {dir / "record.json" / "below", {FileKind::Missing, 0}},
    };
    for (const auto& [path, expected] : facts) {
        const FileFacts got = file_facts(path);
        EXPECT_EQ(got.kind, expected.kind) << path;
        EXPECT_EQ(got.size, expected.size) << path;
    }

    // The folder's entries, "." and ".." left out; a bound of 3 gives one more
    // to say there are more.
    const auto listed = folder_entries(dir, 100);
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(std::set<fs::path>(listed->begin(), listed->end()),
              (std::set<fs::path>{"folder", "record.json", "large.json", "empty.json", "link.json",
                                  "dangling.json", "pipe.json"}));
    EXPECT_EQ(folder_entries(dir, 3)->size(), 4u);
    EXPECT_FALSE(folder_entries(dir / "missing", 100).has_value());

    // A new folder is made only where nothing stands, a broken link included.
    std::string detail;
    EXPECT_EQ(make_new_folder(dir / "dangling.json", detail), MadeFolder::Taken);
    EXPECT_FALSE(fs::exists(dir / "nowhere.json"));
    EXPECT_EQ(make_new_folder(dir / "folder", detail), MadeFolder::Taken);
    EXPECT_EQ(make_new_folder(dir / "missing" / "new", detail), MadeFolder::NoParent);
    EXPECT_EQ(make_new_folder(dir / "new", detail), MadeFolder::Made);
    EXPECT_TRUE(remove_empty_folder(dir / "new"));
    EXPECT_FALSE(remove_empty_folder(dir / "folder" / ".." / "folder" / "nothing"));
    fs::remove_all(dir);
}
#endif

} // namespace
} // namespace kiv::platform
