#pragma once
// An attempt as an xAPI 1.0.3 statement: what a record file holds, so that a
// school can load the records into any learning record store.

#include "content/content.h"
#include "results/attempt.h"

#include <string>

namespace kiv::results {

// The IRIs Kiv's statements use.
namespace iri {
inline constexpr const char* answered = "http://adlnet.gov/expapi/verbs/answered";
inline constexpr const char* interaction = "http://adlnet.gov/expapi/activities/cmi.interaction";
// The home page of the learners' accounts: an account is a name typed on a
// classroom PC and lives on no server, so the page names Kiv under .invalid,
// a name reserved never to resolve to anyone's system.
inline constexpr const char* learners = "https://kiv.invalid/learners";
inline constexpr const char* test_prefix = "urn:kiv:test:sha256:";
inline constexpr const char* kiv_version = "urn:kiv:extension:kiv-version";
inline constexpr const char* test_file = "urn:kiv:extension:test-file";
inline constexpr const char* test_sha256 = "urn:kiv:extension:test-sha256";
inline constexpr const char* learner_class = "urn:kiv:extension:class";
inline constexpr const char* test_question = "urn:kiv:extension:question";
// Which record of its registration a statement is, from 1 (Attempt::sequence).
inline constexpr const char* sequence = "urn:kiv:extension:sequence";
} // namespace iri

// The language tag of every text of a statement.
inline constexpr const char* language = "bg";

struct StatementIds {
    std::string statement;    // a fresh UUID
    std::string registration; // the attempt's UUID
};

// The statement of an attempt at a test, as UTF-8 JSON text. Every id and
// time is in ids and attempt, so the same inputs give the same text.
std::string statement_json(const content::TestContent& test, const TestIdentity& identity,
                           const Settings& settings, const Attempt& attempt,
                           const StatementIds& ids);

// The activity id of a test: its file's hash, and the question of a file of
// several.
std::string activity_id(const TestIdentity& identity);

// Kiv's version as the statement names it.
const char* kiv_version();

} // namespace kiv::results
