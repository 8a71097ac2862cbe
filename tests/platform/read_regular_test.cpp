// Reading a file a learner could have put there: only a regular file is read,
// whatever stands at its name, and nothing there makes the reader wait.

#include "platform/read_regular.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <random>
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
    fs::remove_all(dir);
}
#endif

} // namespace
} // namespace kiv::platform
