// A record reaches its folder, or waits in the outbox until a later start
// moves it; it is never written twice and never deleted before it is safe.

#include "content/files/file_access.h"
#include "results/deliver.h"
#include "results/record_reader.h"
#include "support/read_only_folder.h"
#include "support/record_folder.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kiv::results {
namespace {

namespace fs = std::filesystem;
using kiv::content::files::path_to_utf8;
using kiv::test_support::file_bytes;
using kiv::test_support::put_file;

// Lists a folder's entries. The error code turns a missing folder into an empty list instead of an
// exception, so an outbox that was never made counts as empty.
std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        files.push_back(e.path());
    return files;
}

class Deliver : public ::testing::Test {
protected:
    // The outbox sits two levels under root_ and is not created here, so a test can see whether
    // deliver made it.
    void SetUp() override {
        std::random_device device;
        root_ = fs::temp_directory_path() / ("kiv-deliver-" + std::to_string(device()));
        folder_ = root_ / "7а";
        outbox_ = root_ / "local" / "outbox";
        fs::create_directories(folder_);
        test_.Danni[0] = kiv::content::TextList({"Мусала", "Вихрен"});
        test_.Danni[1] = kiv::content::TextList({"Рила", "Пирин"});
        attempt_.learner = {"Тодор Пенев", "7а"};
        attempt_.lines = {{"Мусала", "Рила"}, {"Вихрен", "Пирин"}};
        // Both answer lines are right and the attempt is finished, ending 90 seconds after it was
        // shown.
        attempt_.finished = true;
        attempt_.shown = Clock::now();
        attempt_.ended = attempt_.shown + std::chrono::seconds{90};
        settings_.folder = folder_;
    }
    void TearDown() override {
        std::error_code ignored;
#ifndef _WIN32
        ::chmod(folder_.c_str(), 0755);
#endif
        // Write permission is restored first, in case a test made the folder read-only, so
        // remove_all can clear it.
        fs::remove_all(root_, ignored);
    }
    Delivery deliver_now() {
        // Each call delivers the same attempt under the same test identity.
        return deliver(test_, {"върхове.toml", std::string(64, 'b')}, settings_, attempt_, outbox_);
    }

    fs::path root_, folder_, outbox_;
    kiv::content::TestContent test_;
    Attempt attempt_;
    Settings settings_;
};

TEST_F(Deliver, AWritableFolderGetsOneNewRecordAndNoMessage) {
    const Delivery first = deliver_now();
    const Delivery second = deliver_now();
    EXPECT_EQ(first.where, Delivery::Where::Folder);
    EXPECT_TRUE(first.message.empty());
    EXPECT_EQ(first.path.parent_path(), folder_);
    // Two deliveries of one attempt give two files, neither overwriting the other.
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(files_in(folder_).size(), 2u) << "no temporary file is left";
    // A folder that accepts the record leaves no outbox behind.
    EXPECT_FALSE(fs::exists(outbox_));
    const std::string name = path_to_utf8(first.path.filename());
    EXPECT_NE(name.find("-Тодор_Пенев-"), std::string::npos) << name;
    const RecordRead r = read_record(file_bytes(first.path));
    ASSERT_TRUE(r.record) << r.refusal;
    // Both answer lines are right, so the raw score is 2.
    EXPECT_EQ(r.record->raw, 2.0);
    // The name ends with the first eight characters of the record id followed by the five of
    // ".json", so size − 13 is where that id part starts.
    EXPECT_EQ(name.substr(name.size() - 13, 8), r.record->id.substr(0, 8));
}

TEST_F(Deliver, AMissingFolderSendsTheRecordToTheOutboxAndALaterStartMovesItOnce) {
    settings_.folder = root_ / "not-yet";
    const Delivery d = deliver_now();
    ASSERT_EQ(d.where, Delivery::Where::Outbox);
    EXPECT_EQ(d.path.parent_path(), outbox_);
    // The message says the record did not reach the folder and names the outbox, so the learner
    // can find it.
    EXPECT_NE(d.message.find("не стигна до папката"), std::string::npos) << d.message;
    EXPECT_NE(d.message.find(path_to_utf8(outbox_)), std::string::npos) << d.message;
    // Kiv never creates the results folder.
    EXPECT_FALSE(fs::exists(settings_.folder));

    // Still missing at the next start: the record waits.
    WaitingReport report = send_waiting(outbox_);
    // send_waiting reports how many records it moved and how many still wait.
    EXPECT_EQ(report.sent, 0);
    EXPECT_EQ(report.waiting, 1);
    EXPECT_EQ(files_in(outbox_).size(), 1u);

    fs::create_directories(settings_.folder);
    report = send_waiting(outbox_);
    EXPECT_EQ(report.sent, 1);
    EXPECT_EQ(report.waiting, 0);
    EXPECT_TRUE(files_in(outbox_).empty());
    const auto delivered = files_in(settings_.folder);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].filename(), d.path.filename());
    const RecordRead r = read_record(file_bytes(delivered[0]));
    ASSERT_TRUE(r.record) << r.refusal;
    EXPECT_FALSE(r.record->from_outbox) << "the folder gets the statement, not the envelope";

    // A third start finds nothing to send or wait on, and the folder still holds a single copy.
    report = send_waiting(outbox_);
    EXPECT_EQ(report.sent + report.waiting, 0);
    EXPECT_EQ(files_in(settings_.folder).size(), 1u);
}

TEST_F(Deliver, TheOutboxRemembersTheFolderAsAnAbsolutePath) {
    // A later start may run from another working folder.
    settings_.folder = fs::path("no-such-folder-of-kiv") / "7а";
    const Delivery d = deliver_now();
    ASSERT_EQ(d.where, Delivery::Where::Outbox);
    // The outbox file is a JSON envelope holding the target folder, the record's file name and the
    // record text as a string.
    const auto envelope = nlohmann::json::parse(file_bytes(d.path));
    const fs::path folder =
        kiv::content::files::path_from_utf8(envelope["folder"].get<std::string>());
    EXPECT_TRUE(folder.is_absolute()) << envelope["folder"];
    EXPECT_EQ(folder, fs::absolute(settings_.folder));
    EXPECT_EQ(envelope["file"].get<std::string>(), path_to_utf8(d.path.filename()));
}

TEST_F(Deliver, ARecordAlreadyInTheFolderLeavesTheOutboxOnlyIfItIsTheSame) {
    settings_.folder = root_ / "later";
    const Delivery d = deliver_now();
    ASSERT_EQ(d.where, Delivery::Where::Outbox);
    fs::create_directories(settings_.folder);
    const fs::path target = settings_.folder / d.path.filename();

    // Another file under the record's name: never overwritten, and the
    // record keeps waiting.
    put_file(target, "someone else's file");
    // A different file already under the record's name is never overwritten, so the record stays
    // in the outbox.
    WaitingReport report = send_waiting(outbox_);
    EXPECT_EQ(report.waiting, 1);
    EXPECT_EQ(file_bytes(target), "someone else's file");
    EXPECT_TRUE(fs::exists(d.path));

    // The very record, left there by a start that ended before removing it
    // from the outbox: it leaves the outbox now and is not written again.
    fs::remove(target);
    const std::string statement =
        nlohmann::json::parse(file_bytes(d.path))["statement"].get<std::string>();
    // The target now holds exactly the record text from the envelope.
    put_file(target, statement);
    const auto before = fs::last_write_time(target);
    report = send_waiting(outbox_);
    EXPECT_EQ(report.sent, 1);
    EXPECT_TRUE(files_in(outbox_).empty());
    EXPECT_EQ(file_bytes(target), statement);
    // An unchanged modification time shows the file was left alone, not rewritten with the same
    // bytes.
    EXPECT_EQ(fs::last_write_time(target), before);
}

TEST_F(Deliver, AFolderThatIsAFileAndAnOutboxThatCannotBeMadeReachNowhere) {
    put_file(root_ / "a-file", "x");
    put_file(root_ / "local", "x"); // the outbox's parent is a file
    settings_.folder = root_ / "a-file";
    // The folder is a file and no outbox can be made, so the record reaches nowhere and the
    // message says so.
    const Delivery d = deliver_now();
    EXPECT_EQ(d.where, Delivery::Where::Nowhere);
    EXPECT_NE(d.message.find("нито в папката"), std::string::npos) << d.message;
}

#ifndef _WIN32
TEST_F(Deliver, AReadOnlyFolderSendsTheRecordToTheOutbox) {
    kiv::test_support::ReadOnlyFolder read_only(folder_);
    // The test is skipped when the folder cannot be made read-only.
    if (!read_only.made())
        GTEST_SKIP() << read_only.why_not();
    const Delivery d = deliver_now();
    EXPECT_EQ(d.where, Delivery::Where::Outbox);
    EXPECT_NE(d.message.find("не може да се пише"), std::string::npos) << d.message;
    EXPECT_NE(d.message.find(kiv::content::files::path_to_utf8(outbox_)), std::string::npos)
        << d.message;
    // The refused folder is left with nothing in it.
    EXPECT_TRUE(files_in(folder_).empty());
    // Still read-only at the next start: the record waits on.
    EXPECT_EQ(send_waiting(outbox_).waiting, 1);
    read_only.release();
    EXPECT_EQ(send_waiting(outbox_).sent, 1);
    EXPECT_EQ(files_in(folder_).size(), 1u);
}
#endif

TEST_F(Deliver, WhatIsNotAWaitingRecordStaysAndIsNamed) {
    fs::create_directories(outbox_);
    // This envelope's file name climbs out of its folder, and the next file is a thousand unclosed
    // brackets.
    put_file(outbox_ / "junk.json", "{\"kiv-outbox\":1,\"folder\":\"/tmp\",\"file\":\"../x\","
                                    "\"statement\":\"{}\"}");
    put_file(outbox_ / "deep.json", std::string(1000, '['));
    const WaitingReport report = send_waiting(outbox_);
    // Neither file is sent, both are named as problems and both stay in the outbox, and nothing
    // lands outside the target folder.
    EXPECT_EQ(report.sent, 0);
    EXPECT_EQ(report.problems.size(), 2u);
    EXPECT_TRUE(fs::exists(outbox_ / "junk.json"));
    EXPECT_FALSE(fs::exists(root_ / "x"));
}

} // namespace
} // namespace kiv::results
