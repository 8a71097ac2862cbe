#pragma once
// Reading a record file back. Records sit in a folder learners can write to,
// so the reader takes nothing on trust: bounded size, depth and counts, every
// field's type checked, and every refusal says why.

#include "results/interaction.h"
#include "results/json_tree.h"
#include "results/time_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::results {

namespace record_limits {
// The highest record number of one attempt a reader takes.
inline constexpr double sequence = 1e12;
inline constexpr std::size_t bytes = 8 * 1024 * 1024;
inline constexpr std::size_t depth = 12;      // a statement nests 6 deep
inline constexpr std::size_t phrases = 32767; // per side, as in a test file
inline constexpr std::size_t text_bytes = 4096;
} // namespace record_limits

struct Record {
    std::string id; // the statement's
    std::string registration;
    std::string learner;
    std::string group;
    std::optional<Clock::time_point> ended; // the statement's timestamp
    double duration_seconds = 0;
    std::string test_sha256;
    std::string test_file;
    std::size_t test_question = 0; // of a file of several questions, from 1
    // Which record of its registration, from 1, as the learner's Kiv counted
    // them; 0 in a record written before Kiv counted them.
    std::uint64_t sequence = 0;
    std::vector<std::string> sources;
    std::vector<std::string> targets;
    std::string correct_pattern;
    std::vector<ResponseLine> response;
    bool completion = false;
    std::optional<bool> success;
    std::optional<double> raw;
    std::optional<double> max;
    bool from_outbox = false; // read from an outbox envelope
};

struct RecordRead {
    std::optional<Record> record;
    std::string refusal;       // why there is no record, in Bulgarian
    bool same_phrases = false; // read_of_test: the record's phrases are the test's
};

// A record from a file's bytes: a statement as Kiv writes it, or an outbox
// envelope holding one.
RecordRead read_record(std::string_view bytes);

// The same for file after file, keeping its storage from one to the next.
class RecordReader {
public:
    RecordRead read(std::string_view bytes);
    // The same for a record of test: the record's phrases are compared with
    // the test's as they are read, not kept (its sources and targets stay
    // empty), so that a folder of records does not copy every phrase of
    // every file.
    RecordRead read_of_test(std::string_view bytes, const Interaction& test);

private:
    RecordRead read(std::string_view bytes, const Interaction* test);
    JsonTree m_file;
    JsonTree m_envelope; // the statement inside an outbox envelope
};

} // namespace kiv::results
