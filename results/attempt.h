#pragma once
// A learner's attempt as a value: what the test run hands over when the test
// is graded or left, and where its record is to go.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiv::results {

struct Learner {
    std::string name;
    std::string group; // the class; may be empty
};

// One recorded line, as the learner saw it, and by the items' ids: a test may
// repeat a phrase, and only the ids tell which of its items the learner took.
struct AnswerLine {
    std::string left;
    std::string right;
    int left_item = 0;  // from 1, in the order of the test's lists; 0: known by text only
    int right_item = 0; // likewise
    bool operator==(const AnswerLine&) const = default;
};

struct Attempt {
    Learner learner;
    // The attempt's own UUID, the same in every record of it: a session that
    // only saves itself, or a logoff another program cancels, leaves a record
    // of the unfinished attempt before the learner goes on, and collect keeps
    // the last. Empty: each record is an attempt of its own.
    std::string registration;
    // Which record of its registration this is, counted from 1 by the
    // learner's Kiv as it writes them: the order of the records, whatever the
    // learner's clock says. 0: not counted.
    std::uint64_t sequence = 0;
    std::vector<AnswerLine> lines; // in the order recorded; withdrawn lines are not in it
    bool finished = false;         // graded with "Оцени"; false: the learner left before
    std::chrono::system_clock::time_point shown; // the test was shown
    std::chrono::system_clock::time_point ended; // graded or left
};

// The test a record belongs to. The built-in test: its name and the hash of
// the embedded file.
struct TestIdentity {
    std::string file_name;
    std::string sha256;
    // Of a file of several questions, the one taken, from 1: each is a test
    // of its own. 0 for a file of one test.
    std::size_t question = 0;
};

// [results] of Kiv's test file, or --results FOLDER.
struct Settings {
    std::filesystem::path folder; // already resolved against the test file's folder
    std::optional<int> pass_percent;
    bool ask_class = false;
};

// Where a record went, and the one Bulgarian sentence to show the learner
// (empty when it reached the folder).
struct Delivery {
    enum class Where { Folder, Outbox, Nowhere } where = Where::Nowhere;
    std::filesystem::path path;
    std::string message;
};

} // namespace kiv::results
