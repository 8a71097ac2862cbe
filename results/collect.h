#pragma once
// The teacher's side: every record of a folder read, re-graded against the
// teacher's own copy of the test, and checked against what it claims.

#include "content/content.h"
#include "content/grade.h"
#include "results/attempt.h"
#include "results/record_reader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiv::results {

namespace collect_limits {
// Entries of one folder looked at; a folder flooded beyond that is reported,
// not read to its end.
inline constexpr std::size_t folder_entries = 200000;
} // namespace collect_limits

struct CollectedAttempt {
    Record record;
    std::string file; // the file's name, UTF-8
    // When the folder's system last wrote the file, where it says: a time
    // the learner's clock does not set.
    std::optional<std::filesystem::file_time_type> modified;
    content::Grade grade;                   // re-graded from the response
    std::optional<bool> passed;             // with a pass mark, for a finished attempt
    std::vector<std::string> disagreements; // what the record claims otherwise, in Bulgarian
};

struct SkippedFile {
    std::string file; // as given, UTF-8
    std::string reason;
};

struct Collection {
    std::vector<CollectedAttempt> attempts; // by end time, then learner
    std::vector<SkippedFile> skipped;       // not records, another test, duplicates
    std::size_t disagreeing = 0;            // attempts with disagreements
    std::size_t other_test = 0;
    std::size_t duplicates = 0;
    // Earlier records of an attempt the learner went on with: the attempt is
    // its last record (its graded one, or else the latest), not one per file.
    std::size_t continued = 0;
};

// Reads the records of each folder (only files ending in .json are records;
// other entries are listed as skipped) and re-grades them against test, on
// workers threads (0: as many as the machine's cores help); the collection is
// the same whatever the number.
Collection collect(const content::TestContent& test,
                   const std::vector<std::filesystem::path>& folders,
                   std::optional<int> pass_percent, std::size_t workers = 0);

// One line: how many records, learners, skipped and disagreeing, in Bulgarian.
std::string summary_line(const Collection& c);

} // namespace kiv::results
