/*
 * Turns one attempt at a test into the text of an xAPI statement. The test gives the interaction,
 * the attempt's lines are mapped onto it as a response, and that response is graded by the same
 * shared grading code. The definition, the result and the context extensions are then built as
 * nlohmann ordered_json objects, so keys keep the order written here, and the whole statement is
 * dumped tab-indented with a final newline.
 */
#include "results/statement.h"

#include "results/interaction.h"
#include "results/time_text.h"

#include <nlohmann/json.hpp>

namespace kiv::results {

using Json = nlohmann::ordered_json;

const char* kiv_version() {
    return KIV_VERSION;
}

namespace {

Json described(const std::string& id, const std::string& text) {
    // The description is a language map keyed by the statement's single language tag.
    return Json{{"id", id}, {"description", {{language, text}}}};
}

// Ids are the letter plus a 1-based position, so three sources become L1, L2, L3 and the targets
// R1, R2 and so on.
Json components(const std::vector<std::string>& texts, char letter) {
    Json list = Json::array();
    for (std::size_t i = 0; i < texts.size(); ++i)
        list.push_back(described(letter + std::to_string(i + 1), texts[i]));
    return list;
}

} // namespace

std::string activity_id(const TestIdentity& identity) {
    // Question 0 gives the prefix plus the hash alone; question 3 appends "/3", so each question
    // of a multi-question file gets its own activity.
    std::string id = iri::test_prefix + identity.sha256;
    if (identity.question > 0)
        id += "/" + std::to_string(identity.question);
    return id;
}

std::string statement_json(const content::TestContent& test, const TestIdentity& identity,
                           const Settings& settings, const Attempt& attempt,
                           const StatementIds& ids) {
    const Interaction in = interaction_of(test);
    const std::vector<ResponseLine> response = response_of(in, attempt.lines);
    const content::Grade grade = grade_response(test, in, response);

    Json definition = {
        {"name", {{language, identity.file_name}}},
        {"type", iri::interaction},
        {"interactionType", "matching"},
        {"correctResponsesPattern", Json::array({in.correct_pattern})},
        {"source", components(in.sources, 'L')},
        {"target", components(in.targets, 'R')},
    };
    Json result = Json::object();
    // With no gradable lines, no score is written at all, and dividing by zero is avoided. Three
    // right of four gives scaled 0.75, raw 3 and max 4.
    if (grade.denominator > 0) {
        result["score"] = {{"scaled", static_cast<double>(grade.right_lines) / grade.denominator},
                           {"raw", grade.right_lines},
                           {"min", 0},
                           {"max", grade.denominator}};
        // Success is only judged when a pass mark is set and the learner finished; an unfinished
        // attempt gets no pass or fail.
        if (settings.pass_percent && attempt.finished)
            result["success"] = grade.percent >= *settings.pass_percent;
    }
    // Completion and response are written whether or not there is a score.
    result["completion"] = attempt.finished;
    result["response"] = response_pattern(response);
    // A span no sitting lasts is a clock set forward: no duration is better
    // than a false one, and a reader would refuse it.
    if (attempt.ended - attempt.shown <= time_limits::longest_duration)
        result["duration"] = iso8601_duration(attempt.ended - attempt.shown);

    // Optional extensions are added only when they carry something: an empty class name and a
    // question or sequence of 0 are left out.
    Json extensions = {{iri::kiv_version, kiv_version()},
                       {iri::test_file, identity.file_name},
                       {iri::test_sha256, identity.sha256}};
    if (!attempt.learner.group.empty())
        extensions[iri::learner_class] = attempt.learner.group;
    if (identity.question > 0)
        extensions[iri::test_question] = identity.question;
    if (attempt.sequence > 0)
        extensions[iri::sequence] = attempt.sequence;

    // The statement's id and registration come from ids and its timestamp from the attempt's end,
    // so no clock or random source is read here.
    const Json statement = {
        {"id", ids.statement},
        {"actor",
         {{"objectType", "Agent"},
          {"name", attempt.learner.name},
          {"account", {{"homePage", iri::learners}, {"name", attempt.learner.name}}}}},
        {"verb", {{"id", iri::answered}, {"display", {{"en-US", "answered"}}}}},
        {"object",
         {{"objectType", "Activity"}, {"id", activity_id(identity)}, {"definition", definition}}},
        {"result", result},
        {"context", {{"registration", ids.registration}, {"extensions", extensions}}},
        {"timestamp", rfc3339_utc(attempt.ended)},
        {"version", "1.0.3"},
    };
    // Invalid UTF-8 (which Kiv's texts never hold) is replaced, not thrown.
    return statement.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

} // namespace kiv::results
