// The record of an attempt: an xAPI statement that says what the learner
// answered, and that reads back to the same answers and grade.

#include "results/interaction.h"
#include "results/record_reader.h"
#include "results/statement.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kiv::results {
namespace {

using Json = nlohmann::json;

// Four left phrases against five right ones, paired by position: "предлог" at the fifth right
// position has no left partner yet still becomes a target, and the two "глагол" entries collapse
// into the one target R1 that both "тичам" and "пея" point to.
kiv::content::TestContent parts_of_speech() {
    kiv::content::TestContent c;
    // "глагол" twice: one target; the last right phrase has no partner.
    c.Danni[0] = kiv::content::TextList({"тичам", "котка", "пея", "бързо"});
    c.Danni[1] =
        kiv::content::TextList({"глагол", "съществително", "глагол", "наречие", "предлог"});
    return c;
}

// Builds an attempt that ends 12 min 3.040 s after it was shown. That span is written as
// "PT12M3.04S" and read back as 723.04 seconds, and the end time becomes the timestamp. An empty
// group leaves the class extension out.
Attempt attempt_of(std::vector<AnswerLine> lines, bool finished, std::string group = "7а") {
    Attempt a;
    a.learner = {"Мария Петрова", std::move(group)};
    a.lines = std::move(lines);
    a.finished = finished;
    a.shown = std::chrono::sys_days{std::chrono::year{2026} / 12 / 13} + std::chrono::hours{8};
    a.ended = a.shown + std::chrono::minutes{12} + std::chrono::milliseconds{3040};
    return a;
}

// The sha256 is 64 characters, the length of a hex SHA-256 digest; it is appended to
// "urn:kiv:test:sha256:" for the object id and also written as its own extension.
const TestIdentity identity{"части-на-речта.toml", std::string(64, 'a')};
// The first id becomes the statement's "id", the second its context registration.
const StatementIds ids{"0f8fad5b-d9cb-469f-a165-70867728950e",
                       "7c9e6679-7425-40de-944b-e07fc1f90ae7"};

TEST(Statement, InteractionHasOneTargetPerDistinctTextAndTheCorrectPattern) {
    const Interaction in = interaction_of(parts_of_speech());
    EXPECT_EQ(in.sources, (std::vector<std::string>{"тичам", "котка", "пея", "бързо"}));
    EXPECT_EQ(in.targets,
              (std::vector<std::string>{"глагол", "съществително", "наречие", "предлог"}));
    // Traced: L1 тичам→R1, L2 котка→R2, L3 пея→R1 again because the repeated text shares one
    // target, L4 бързо→R3 наречие; R4 предлог appears in no pair.
    EXPECT_EQ(in.correct_pattern, "L1[.]R1[,]L2[.]R2[,]L3[.]R1[,]L4[.]R3");
}

TEST(Statement, HoldsWhatTheLearnerAnsweredAndTheGrade) {
    Settings settings;
    settings.pass_percent = 70;
    // пея-глагол is L3[.]R1 and right; котка-наречие is L2[.]R3 where R2 is due; тичам-глагол is
    // L1[.]R1 and right; бързо-предлог is L4[.]R4 where R3 is due. Two right of 4 sources gives
    // scaled 0.5, under the pass mark of 70, so success is false.
    const Attempt a = attempt_of(
        {{"пея", "глагол"}, {"котка", "наречие"}, {"тичам", "глагол"}, {"бързо", "предлог"}}, true);
    const Json s = Json::parse(statement_json(parts_of_speech(), identity, settings, a, ids));

    EXPECT_EQ(s["id"], ids.statement);
    EXPECT_EQ(s["actor"]["objectType"], "Agent");
    EXPECT_EQ(s["actor"]["name"], "Мария Петрова");
    EXPECT_EQ(s["actor"]["account"]["name"], "Мария Петрова");
    // An IRL, as an account's home page must be, that can reach no one's server.
    EXPECT_EQ(s["actor"]["account"]["homePage"], "https://kiv.invalid/learners");
    EXPECT_EQ(s["verb"]["id"], "http://adlnet.gov/expapi/verbs/answered");
    // The timestamp is the attempt's end in UTC with milliseconds: 08:00 plus 12 min 3.040 s.
    EXPECT_EQ(s["timestamp"], "2026-12-13T08:12:03.040Z");
    EXPECT_EQ(s["object"]["id"], "urn:kiv:test:sha256:" + identity.sha256);
    const Json& d = s["object"]["definition"];
    EXPECT_EQ(d["type"], "http://adlnet.gov/expapi/activities/cmi.interaction");
    EXPECT_EQ(d["interactionType"], "matching");
    EXPECT_EQ(d["correctResponsesPattern"], Json::array({"L1[.]R1[,]L2[.]R2[,]L3[.]R1[,]L4[.]R3"}));
    EXPECT_EQ(d["source"][2]["id"], "L3");
    EXPECT_EQ(d["source"][2]["description"]["bg"], "пея");
    // Four targets, not five, since the second "глагол" adds none.
    EXPECT_EQ(d["target"].size(), 4u);
    EXPECT_EQ(d["target"][3]["id"], "R4");
    EXPECT_EQ(d["target"][3]["description"]["bg"], "предлог");

    const Json& r = s["result"];
    // Source first, then target, in the order the lines were recorded.
    EXPECT_EQ(r["response"], "L3[.]R1[,]L2[.]R3[,]L1[.]R1[,]L4[.]R4");
    EXPECT_EQ(r["score"]["raw"], 2);
    EXPECT_EQ(r["score"]["min"], 0);
    EXPECT_EQ(r["score"]["max"], 4);
    EXPECT_DOUBLE_EQ(r["score"]["scaled"].get<double>(), 0.5);
    EXPECT_EQ(r["success"], false);
    EXPECT_EQ(r["completion"], true);
    EXPECT_EQ(r["duration"], "PT12M3.04S");

    EXPECT_EQ(s["context"]["registration"], ids.registration);
    const Json& x = s["context"]["extensions"];
    EXPECT_EQ(x[iri::kiv_version], kiv_version());
    EXPECT_EQ(x[iri::test_file], identity.file_name);
    EXPECT_EQ(x[iri::test_sha256], identity.sha256);
    EXPECT_EQ(x[iri::learner_class], "7а");
}

TEST(Statement, SuccessOnlyWithAPassMarkAndAFinishedAttempt) {
    struct Case {
        std::optional<int> pass;
        bool finished;
        std::optional<bool> success;
    };
    // The base answers are both right, 2 of 4 sources, so 50%. A mark of 50 passes and 51 fails,
    // so the comparison is at-or-above. With no mark, or with an unfinished attempt, the success
    // key is left out, while completion follows finished in every row.
    const Case cases[] = {{std::nullopt, true, std::nullopt},
                          {50, true, true},
                          {51, true, false},
                          {50, false, std::nullopt}};
    const Attempt base = attempt_of({{"тичам", "глагол"}, {"котка", "съществително"}}, true);
    for (const Case& c : cases) {
        Settings settings;
        settings.pass_percent = c.pass;
        Attempt a = base;
        a.finished = c.finished;
        const Json r =
            Json::parse(statement_json(parts_of_speech(), identity, settings, a, ids))["result"];
        EXPECT_EQ(r.contains("success"), c.success.has_value());
        if (c.success) {
            EXPECT_EQ(r["success"], *c.success);
        }
        EXPECT_EQ(r["completion"], c.finished);
    }
}

TEST(Statement, AnUnfinishedAttemptWithoutClassOrLines) {
    // No lines, not finished, an empty group and default settings: the response is an empty
    // pattern rather than a missing key, and no learner class extension is written.
    const Attempt a = attempt_of({}, false, "");
    const Json s = Json::parse(statement_json(parts_of_speech(), identity, {}, a, ids));
    EXPECT_EQ(s["result"]["response"], "");
    EXPECT_EQ(s["result"]["score"]["raw"], 0);
    EXPECT_EQ(s["result"]["completion"], false);
    EXPECT_FALSE(s["context"]["extensions"].contains(iri::learner_class));
}

TEST(Statement, ReadsBackToTheSameAnswersAndGrade) {
    const kiv::content::TestContent test = parts_of_speech();
    const Attempt a =
        attempt_of({{"бързо", "наречие"}, {"тичам", "съществително"}, {"пея", "глагол"}}, true);
    const RecordRead read = read_record(statement_json(test, identity, {}, a, ids));
    ASSERT_TRUE(read.record) << read.refusal;
    const Record& r = *read.record;
    EXPECT_EQ(r.id, ids.statement);
    EXPECT_EQ(r.learner, "Мария Петрова");
    EXPECT_EQ(r.group, "7а");
    EXPECT_EQ(r.test_sha256, identity.sha256);
    EXPECT_EQ(r.ended, a.ended);
    // 12 × 60 + 3.04 = 723.04 seconds, read from the ISO 8601 duration.
    EXPECT_NEAR(r.duration_seconds, 723.04, 0.001);
    const Interaction in = interaction_of(test);
    EXPECT_EQ(r.response, response_of(in, a.lines));
    const auto g = grade_response(test, in, r.response);
    EXPECT_EQ(g.right_lines, 2);
    EXPECT_EQ(r.raw, 2.0);
    EXPECT_EQ(r.max, 4.0);
}

TEST(Statement, ASpanNoSittingLastsIsNotWrittenAndTheRecordStillReads) {
    Attempt a = attempt_of({{"пея", "глагол"}}, true);
    // longest_duration is written in full as 168 hours. A span past it is dropped from the result,
    // and reading then gives a duration of 0.
    a.ended = a.shown + time_limits::longest_duration;
    const std::string week = statement_json(parts_of_speech(), identity, {}, a, ids);
    EXPECT_EQ(Json::parse(week)["result"]["duration"], "PT168H0M0.00S");
    // A clock set forward by years while the test ran.
    a.ended = a.shown + std::chrono::years{30};
    const std::string text = statement_json(parts_of_speech(), identity, {}, a, ids);
    EXPECT_FALSE(Json::parse(text)["result"].contains("duration"));
    const RecordRead read = read_record(text);
    ASSERT_TRUE(read.record) << read.refusal;
    EXPECT_EQ(read.record->duration_seconds, 0.0);
}

TEST(Statement, RepeatedLeftTextsTakeTheirPositionsInTurn) {
    kiv::content::TestContent test;
    test.Danni[0] = kiv::content::TextList({"лук", "лук", "ябълка"});
    test.Danni[1] = kiv::content::TextList({"зеленчук", "подправка", "плод"});
    const Interaction in = interaction_of(test);
    // The targets are зеленчук R1, подправка R2 and плод R3. Each recorded "лук" takes the next
    // left position among the equal texts, so the first line becomes L1[.]R2 and the second
    // L2[.]R1; "круша" matches no source.
    const auto lines =
        response_of(in, {{"лук", "подправка"}, {"лук", "зеленчук"}, {"круша", "плод"}});
    // The second "лук" is L2; a text the test does not have is left out.
    EXPECT_EQ(response_pattern(lines), "L1[.]R2[,]L2[.]R1");
}

TEST(Statement, ResponsePatternsParseOnlyWhenWellFormed) {
    EXPECT_EQ(parse_response_pattern(""), std::vector<ResponseLine>{});
    EXPECT_EQ(parse_response_pattern("L1[.]R2[,]L10[.]R1"),
              (std::vector<ResponseLine>{{1, 2}, {10, 1}}));
    // Refused, in order: index zero, a missing right index, a trailing separator, target before
    // source, a leading zero, a bare dot, an empty pair, an index of eight nines, a negative
    // index, and text that is no pattern.
    for (const char* bad : {"L0[.]R1", "L1[.]", "L1[.]R1[,]", "R1[.]L1", "L01[.]R1", "L1.R1",
                            "L1[.]R1[,][,]L2[.]R2", "L99999999[.]R1", "L1[.]R-1", "x"})
        EXPECT_FALSE(parse_response_pattern(bad)) << bad;
}

} // namespace
} // namespace kiv::results
