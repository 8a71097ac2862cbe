// Writes a class's records into a folder through the real deliver(), for
// scripts/results-test.sh: the xAPI validator reads them, and kiv --collect
// is run over them.
//
//   kiv_make_class_folder FOLDER [LEARNERS] [--hostile] [--flood N]
//
// --hostile adds one record edited by hand, one of another test and the files
// a learner could leave (huge, bad JSON, deep nesting, wrong types, a link,
// a copy); --flood N adds N small files that are not records.
#include "content/content.h"
#include "platform/sha256.h"
#include "support/record_folder.h"
#include "support/scratch_folder.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

using kiv::test_support::file_bytes;
using kiv::test_support::put_file;

void add_hostile(const fs::path& folder, const std::vector<fs::path>& records) {
    // A learner raised the score by hand.
    std::string edited = file_bytes(records.at(1));
    const std::size_t at = edited.find("\"raw\": ");
    edited.replace(at, edited.find_first_of(",\n", at) - at, "\"raw\": 25");
    put_file(records.at(1), edited);
    put_file(folder / "huge.json", std::string(9 * 1024 * 1024, ' '));
    put_file(folder / "bad.json", "{\"id\": ");
    put_file(folder / "deep.json", std::string(100000, '['));
    std::string wrong = file_bytes(records.at(2));
    wrong.replace(wrong.find("\"completion\": "), 14, "\"completion\": 1, \"x\": ");
    put_file(folder / "wrong-types.json", wrong);
    fs::copy_file(records.at(3), folder / "copy.json");
    std::error_code ec;
    fs::create_symlink("/etc/passwd", folder / "link.json", ec);
    kiv::content::TestContent other;
    other.Danni[0] = kiv::content::TextList({"София", "Атина", "Букурещ"});
    other.Danni[1] = kiv::content::TextList({"България", "Гърция", "Румъния"});
    kiv::test_support::deliver_all(other, {"столици.toml", kiv::platform::sha256_hex("столици")},
                                   kiv::test_support::class_attempts(other, 1, 7), folder, {});
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: kiv_make_class_folder FOLDER [LEARNERS] [--hostile] [--flood N]\n";
        return 2;
    }
    const fs::path folder = argv[1];
    int learners = 30;
    bool hostile = false;
    long flood = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--hostile")
            hostile = true;
        else if (a == "--flood" && i + 1 < argc)
            flood = std::stol(argv[++i]);
        else
            learners = std::stoi(a);
    }
    fs::create_directories(folder);
    const kiv::content::TestContent& test = kiv::content::built_in_content();
    const kiv::results::TestIdentity identity{
        "built_in_test.toml", kiv::platform::sha256_hex(kiv::content::built_in_test_file())};
    auto attempts = kiv::test_support::class_attempts(test, learners, 20261213);
    if (attempts.size() > 5) {
        attempts[4].learner.name = "<script>alert(1)</script>";
        attempts[5].learner.name = "=HYPERLINK(\"http://example.invalid\";\"x\")";
    }
    const auto records =
        kiv::test_support::deliver_all(test, identity, attempts, folder, folder / ".outbox");
    for (const fs::path& r : records)
        if (r.parent_path() != folder) {
            std::cerr << "a record did not reach " << folder << ": " << r << "\n";
            return 1;
        }
    if (hostile && records.size() > 3)
        add_hostile(folder, records);
    for (long i = 0; i < flood; ++i)
        put_file(folder / ("flood-" + std::to_string(i) + ".txt"), "x");
    std::cout << records.size() << " records in " << folder.string() << "\n";
    return 0;
}
