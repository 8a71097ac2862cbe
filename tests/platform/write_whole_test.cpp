// Writing a file whole: nothing half-written, nothing written through a link,
// nothing replaced that must stay, and no temporary file left behind.

#include "platform/read_regular.h"
#include "platform/temporary_name.h"
#include "platform/write_whole.h"
#include "support/read_only_folder.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using kiv::platform::Replace;
using kiv::platform::write_whole;
using kiv::platform::WriteOutcome;
using kiv::test_support::file_bytes;
using kiv::test_support::make_link;
using kiv::test_support::put_file;

namespace {

// Each test gets a scratch folder with an empty "inside" folder and a victim file outside it whose
// bytes must never change. Tests write under "inside" and then compare its listing, which is where
// a leftover temporary file would show.
class WriteWhole : public ::testing::Test {
protected:
    void SetUp() override {
        // create_directories also makes the scratch folder itself if it is not there yet.
        fs::create_directories(folder_ / "inside");
        victim_ = folder_ / "victim.txt";
        put_file(victim_, "the teacher's own file");
    }

    // What the folder holds, by name: a temporary file left behind shows here.
    std::set<std::string> names_in(const fs::path& folder) const {
        // A set makes the comparison ignore listing order, and directory_iterator skips "." and
        // "..", so an empty folder gives an empty set.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    kiv::test_support::ScratchFolder scratch_{"kiv-write-whole"};
    // Initialised from scratch_, so scratch_ must stay declared above it: members are initialised
    // in declaration order.
    const fs::path folder_ = scratch_.path();
    fs::path victim_;
};

// One target goes through three writes: Never creates it, then KeepMode replaces it twice with
// shorter contents, so a replacement that does not truncate would leave old bytes behind.
TEST_F(WriteWhole, WritesNewFilesAndReplacesWholeFilesLeavingNoTemporaryFile) {
    const fs::path target = folder_ / "inside" / "test.toml";
    // A long text with a NUL in it, so that a writer that stops early or at
    // a NUL is seen.
    std::string bytes(300000, 'x');
    // 300000 bytes with a NUL at index 1000, then "end", for 300003 bytes in all; a writer using C
    // strings would stop after 1000.
    bytes[1000] = '\0';
    bytes += "end";

    ASSERT_EQ(write_whole(target, bytes, Replace::Never).outcome, WriteOutcome::Written);
    EXPECT_EQ(file_bytes(target), bytes);
    ASSERT_EQ(write_whole(target, "short", Replace::KeepMode).outcome, WriteOutcome::Written);
    EXPECT_EQ(file_bytes(target), "short");
    ASSERT_EQ(write_whole(target, "", Replace::KeepMode).outcome, WriteOutcome::Written);
    EXPECT_EQ(file_bytes(target), "");
    EXPECT_EQ(names_in(folder_ / "inside"), std::set<std::string>{"test.toml"});
}

// The record's name is 86 characters, so the target is at least 200 + 1 + 86 = 287 characters,
// past 260, while its folder alone is not.
TEST_F(WriteWhole, APathBeyondWindowsMaxPathIsWrittenReadAndRefusedAsAnyOther) {
    // A deep share: the folder alone is under MAX_PATH (260), the record's
    // name and the temporary name beside it take the whole path past it.
    fs::path folder = folder_;
    // Each pass adds a 28-character name plus a separator, so the folder ends between 200 and 228
    // characters.
    while (folder.native().size() < 200)
        folder /= "results-of-the-seventh-class";
    fs::create_directories(folder);
    const fs::path target = folder / (std::string(60, 'n') + "-2026-12-13T10-00-00Z.json");
    ASSERT_GT(target.native().size(), 260u);

    ASSERT_EQ(write_whole(target, "{\"record\": 1}", Replace::Never).outcome,
              WriteOutcome::Written);
    std::string bytes;
    ASSERT_EQ(kiv::platform::read_regular(target, 1000, bytes), kiv::platform::RegularRead::Read);
    EXPECT_EQ(bytes, "{\"record\": 1}");
    // Exists shows that the existence check also finds the file at this length, not only the
    // write.
    EXPECT_EQ(write_whole(target, "again", Replace::Never).outcome, WriteOutcome::Exists);
    // Only the target is listed, so the temporary file used at this length was removed too.
    EXPECT_EQ(names_in(folder), std::set<std::string>{target.filename().string()});
}

TEST_F(WriteWhole, BytesMadeInPartsArriveWholeOrNotAtAll) {
    const fs::path target = folder_ / "inside" / "report.html";
    put_file(target, "last week's report");
    // Parts of a report, the second with a NUL, then a producer that gives up
    // half way: the old file stays as it was and nothing else is left.
    const std::vector<std::string> parts = {std::string(200000, 'a'), std::string(1, '\0') + "b",
                                            "", "end"};
    // Hands each part to write in turn and reports false at the first one write refuses;
    // write_whole treats a false return as a failed write.
    const auto all_parts = [&](const kiv::platform::WritePart& write) {
        for (const std::string& part : parts)
            if (!write(part))
                return false;
        return true;
    };
    const auto half_then_give_up = [&](const kiv::platform::WritePart& write) {
        // Writes the 200000-byte first part and then always returns false, so the temporary file
        // already holds bytes when write_whole must give up.
        return write(parts[0]) && false;
    };
    const auto failed = write_whole(target, half_then_give_up, Replace::KeepMode);
    EXPECT_EQ(failed.outcome, WriteOutcome::Failed);
    EXPECT_EQ(file_bytes(target), "last week's report");
    EXPECT_EQ(names_in(folder_ / "inside"), std::set<std::string>{"report.html"});

    // The same target, written again after the failure, so a failed attempt must leave nothing
    // that blocks the next one.
    ASSERT_EQ(write_whole(target, all_parts, Replace::KeepMode).outcome, WriteOutcome::Written);
    // 200000 + 2 + 0 + 3 bytes: the NUL in the second part and the empty third part must both go
    // through unchanged.
    EXPECT_EQ(file_bytes(target), parts[0] + parts[1] + parts[2] + parts[3]);
    EXPECT_EQ(names_in(folder_ / "inside"), std::set<std::string>{"report.html"});
}

TEST_F(WriteWhole, NeverRefusesAnExistingTargetAndLeavesItAsItWas) {
    const fs::path target = folder_ / "inside" / "record.txt";
    put_file(target, "first");
    // The target exists, so Never refuses before writing anything.
    const auto result = write_whole(target, "second", Replace::Never);
    EXPECT_EQ(result.outcome, WriteOutcome::Exists);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(file_bytes(target), "first");
    EXPECT_EQ(names_in(folder_ / "inside"), std::set<std::string>{"record.txt"});
}

TEST_F(WriteWhole, RefusesTargetsItMustNotReplaceAndLeavesNoTemporaryFile) {
    const fs::path inside = folder_ / "inside";
    // A folder named like a test file: it must be refused as not regular, not replaced and not
    // written into.
    fs::create_directory(inside / "folder.toml");
    struct Case {
        fs::path target;
        Replace how;
        WriteOutcome expected;
    };
    const std::vector<Case> cases = {
        {inside / "folder.toml", Replace::KeepMode, WriteOutcome::NotRegular},
        {inside / "folder.toml", Replace::Never, WriteOutcome::NotRegular},
        {folder_ / "no-such-folder" / "test.toml", Replace::KeepMode, WriteOutcome::NoFolder},
        {folder_ / "no-such-folder" / "test.toml", Replace::Never, WriteOutcome::NoFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        const auto result = write_whole(c.target, "bytes", c.how);
        EXPECT_EQ(result.outcome, c.expected);
    }
    // Afterwards only the folder is listed, and it is still an empty directory, so no case wrote
    // into it or left a temporary file.
    EXPECT_EQ(names_in(inside), std::set<std::string>{"folder.toml"});
    EXPECT_TRUE(fs::is_directory(inside / "folder.toml"));
    EXPECT_TRUE(fs::is_empty(inside / "folder.toml"));
}

TEST_F(WriteWhole, ALinkAtTheTargetIsNeverWrittenThrough) {
    const fs::path target = folder_ / "inside" / "test.toml";
    // The link points at the victim; systems where links cannot be made skip the test rather than
    // fail it.
    if (!make_link(victim_, target))
        GTEST_SKIP() << "this system lets no one here make a symbolic link";
    // Both modes must refuse without writing through the link or replacing it; the last check
    // below pins KeepMode's outcome to IsLink.
    for (const Replace how : {Replace::KeepMode, Replace::Never}) {
        const auto result = write_whole(target, "the converted test", how);
        EXPECT_NE(result.outcome, WriteOutcome::Written);
        EXPECT_EQ(file_bytes(victim_), "the teacher's own file");
        EXPECT_TRUE(fs::is_symlink(target));
    }
    EXPECT_EQ(write_whole(target, "x", Replace::KeepMode).outcome, WriteOutcome::IsLink);
}

TEST_F(WriteWhole, LinksPlantedAtPredictableTemporaryNamesAreLeftAlone) {
    const fs::path inside = folder_ / "inside";
    const fs::path target = inside / "test.toml";
    put_file(target, "old");
    // Every name another program could guess: the target's own name with the
    // usual endings, hidden or not.
    const std::vector<std::string> planted = {"test.toml.kiv-tmp", ".test.toml.kiv-tmp",
                                              "test.toml.tmp",     "test.toml~",
                                              ".test.toml.swp",    "test.toml.new"};
    for (const std::string& name : planted)
        if (!make_link(victim_, inside / name))
            GTEST_SKIP() << "this system lets no one here make a symbolic link";

    // Both a replacement and a new file are written while the planted links stand, so neither path
    // may reuse one of these names.
    ASSERT_EQ(write_whole(target, "new", Replace::KeepMode).outcome, WriteOutcome::Written);
    ASSERT_EQ(write_whole(inside / "other.toml", "other", Replace::Never).outcome,
              WriteOutcome::Written);
    EXPECT_EQ(file_bytes(target), "new");
    EXPECT_EQ(file_bytes(victim_), "the teacher's own file");
    for (const std::string& name : planted)
        EXPECT_TRUE(fs::is_symlink(inside / name)) << name;
    // Six links plus test.toml and other.toml: eight entries, so no temporary file was left and no
    // planted link was removed or replaced.
    EXPECT_EQ(names_in(inside).size(), planted.size() + 2);
}

TEST(TemporaryName, IsBesideTheTargetHiddenAndDifferentEachTime) {
    const fs::path target = fs::path("some") / "folder" / "test.toml";
    std::set<std::string> seen;
    // 200 calls with one target; the set below must end with 200 distinct names.
    for (int i = 0; i < 200; ++i) {
        const fs::path temp = kiv::platform::temporary_name(target);
        EXPECT_EQ(temp.parent_path(), target.parent_path());
        const std::string name = temp.filename().string();
        // rfind with position 0 is true only when the name starts with ".test.toml.".
        EXPECT_EQ(name.rfind(".test.toml.", 0), 0u) << name;
        // 24 hex digits, 96 bits, between the name and the ending.
        EXPECT_EQ(name.size(),
                  std::string(".test.toml.").size() + 24 + std::string(".kiv-tmp").size());
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST_F(WriteWhole, AReadOnlyTargetIsRefusedAndKeptAsItWas) {
    const fs::path target = folder_ / "inside" / "test.toml";
    put_file(target, "read only");
    // Removes every write bit and leaves the read bits, so the target can still be read back
    // below.
    fs::permissions(target,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto result = write_whole(target, "new", Replace::KeepMode);
    EXPECT_EQ(result.outcome, WriteOutcome::ReadOnly);
    EXPECT_EQ(file_bytes(target), "read only");
    EXPECT_EQ(names_in(folder_ / "inside"), std::set<std::string>{"test.toml"});
}

#ifndef _WIN32
TEST_F(WriteWhole, KeepModeKeepsTheTargetsPermissions) {
    const fs::path target = folder_ / "inside" / "test.toml";
    // After each chmod the file is replaced and its mode compared; st_mode & 07777 drops the
    // file-type bits and keeps permissions with setuid, setgid and sticky, e.g. 0755 must come
    // back as 0755.
    for (const mode_t mode : {mode_t{0640}, mode_t{0600}, mode_t{0664}, mode_t{0755}}) {
        put_file(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_EQ(write_whole(target, "new", Replace::KeepMode).outcome, WriteOutcome::Written);
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_EQ(file_bytes(target), "new");
    }
}

TEST_F(WriteWhole, AFifoAtTheTargetIsRefusedWithoutBlocking) {
    const fs::path target = folder_ / "inside" / "pipe.toml";
    // Opening a FIFO for writing can wait for a reader, so a writer that opened it would hang here
    // instead of returning NotRegular.
    ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
    EXPECT_EQ(write_whole(target, "x", Replace::KeepMode).outcome, WriteOutcome::NotRegular);
    EXPECT_EQ(write_whole(target, "x", Replace::Never).outcome, WriteOutcome::NotRegular);
}

TEST_F(WriteWhole, AnUnwritableFolderFailsAndLeavesTheTargetAsItWas) {
    const fs::path inside = folder_ / "inside";
    put_file(inside / "test.toml", "old");
    // The folder is made unwritable for this scope; where that is not possible, made() is false
    // and why_not() gives the reason for the skip.
    kiv::test_support::ReadOnlyFolder read_only(inside);
    if (!read_only.made())
        GTEST_SKIP() << read_only.why_not();
    // Both a replacement and a new file are refused with FolderReadOnly.
    EXPECT_EQ(write_whole(inside / "test.toml", "new", Replace::KeepMode).outcome,
              WriteOutcome::FolderReadOnly);
    EXPECT_EQ(write_whole(inside / "record.json", "new", Replace::Never).outcome,
              WriteOutcome::FolderReadOnly);
    // The folder is released before the final reads and listing.
    read_only.release();
    EXPECT_EQ(file_bytes(inside / "test.toml"), "old");
    EXPECT_EQ(names_in(inside), std::set<std::string>{"test.toml"});
}
#endif

} // namespace
