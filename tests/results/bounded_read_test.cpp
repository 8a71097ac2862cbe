// Reading a file a learner could have put in the folder: never through a
// link or into a pipe, never past the bound, and the same bytes whatever the
// one buffer held before.

#include "results/bounded_read.h"
#include "support/scratch_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kiv::results {
namespace {

namespace fs = std::filesystem;

// Runs each case in list order through one shared buffer, so every case also checks that whatever
// the previous read left behind is replaced.
TEST(BoundedRead, EachFileGivesItsBytesOrWhyNotWithOneBufferForAll) {
    std::random_device device;
    // A random suffix keeps separate runs from sharing or removing each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("kiv-bounded-" + std::to_string(device()));
    fs::create_directories(folder);
    const auto file = [&](const char* name, const std::string& bytes) {
        kiv::test_support::put_file(folder / name, bytes);
        return folder / name;
    };
    // The large file holds exactly the bound, 100000 bytes; "huge.json" holds one more.
    constexpr std::size_t bound = 100000;
    std::string large(bound, 'a');
    // Every seventh byte differs (index 0 is 'b', index 7 is 'i'), so a shifted or cut copy would
    // not compare equal to the expected bytes.
    for (std::size_t i = 0; i < large.size(); i += 7)
        large[i] = static_cast<char>('b' + i % 20);
    struct Case {
        const char* what;
        fs::path path;
        BoundedRead::Status status;
        std::string bytes; // for Read
    };
    // Order matters: the small file follows the large one and the middling one follows the refused
    // one, so a buffer that is not shrunk or cleared fails.
    std::vector<Case> cases = {
        {"the bound exactly", file("large.json", large), BoundedRead::Status::Read, large},
        {"a small file after a large one", file("small.json", "{\"a\": 1}"),
         BoundedRead::Status::Read, "{\"a\": 1}"},
        {"empty", file("empty.json", ""), BoundedRead::Status::Read, ""},
        {"a byte past the bound", file("huge.json", large + "x"), BoundedRead::Status::TooLarge,
         ""},
        {"a middling file after a refused one", file("middle.json", large.substr(0, 5000)),
         BoundedRead::Status::Read, large.substr(0, 5000)},
        {"missing", folder / "gone.json", BoundedRead::Status::Missing, ""},
        {"a folder", folder / "sub.json", BoundedRead::Status::NotRegular, ""},
    };
    // The folder case needs "sub.json" to exist as a directory before the loop reads it.
    fs::create_directories(folder / "sub.json");
    std::error_code ec;
    // Where links cannot be made, the error code stays set and the link case is left out.
    fs::create_symlink(folder / "small.json", folder / "link.json", ec);
    if (!ec)
        cases.push_back({"a link", folder / "link.json", BoundedRead::Status::IsLink, ""});
#ifndef _WIN32
    // A pipe would make a plain open wait for a writer that never comes.
    if (::mkfifo((folder / "pipe.json").c_str(), 0600) == 0)
        cases.push_back({"a pipe", folder / "pipe.json", BoundedRead::Status::NotRegular, ""});
#endif
    // The buffer starts non-empty, so the first read must replace these bytes rather than append
    // to them.
    std::string buffer = "what the buffer held before";
    for (const Case& c : cases) {
        EXPECT_EQ(read_bounded_into(c.path, bound, buffer), c.status) << c.what;
        EXPECT_EQ(buffer, c.bytes) << c.what;
        const BoundedRead whole = read_bounded(c.path, bound);
        EXPECT_EQ(whole.status, c.status) << c.what;
        EXPECT_EQ(whole.bytes, c.bytes) << c.what;
        // A reason is given for every status except Read.
        EXPECT_EQ(bounded_read_reason(c.status, bound).empty(),
                  c.status == BoundedRead::Status::Read)
            << c.what;
    }
    fs::remove_all(folder, ec);
}

} // namespace
} // namespace kiv::results
