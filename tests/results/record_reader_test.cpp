// The record reader takes nothing on trust: every bad input is refused with a
// reason, and nothing it is given makes it crash, hang or allocate without bound.

#include "results/record_reader.h"
#include "results/statement.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kiv::results {
namespace {

using Json = nlohmann::json;

// Builds one statement that reads back whole; the tests below parse it, change one thing and
// expect a refusal, so it has to stay valid for each of them to mean anything.
std::string valid_statement() {
    kiv::content::TestContent test;
    test.Danni[0] = kiv::content::TextList({"Дунав", "Искър", "Марица"});
    test.Danni[1] = kiv::content::TextList({"Черно море", "Дунав", "Бяло море"});
    Attempt a;
    a.learner = {"Весела Русева", "6в"};
    // Each pair is a left and a right text. Дунав is in both lists, and the reader is expected to
    // give these lines as {2,2} and {1,3}: positions counted from 1 within each list.
    a.lines = {{"Искър", "Дунав"}, {"Дунав", "Бяло море"}};
    a.finished = true;
    a.shown = std::chrono::sys_days{std::chrono::year{2026} / 12 / 1};
    a.ended = a.shown + std::chrono::seconds{75};
    return statement_json(
        test, {"реки.toml", std::string(64, 'c')}, {}, a,
        {"0f8fad5b-d9cb-469f-a165-70867728950e", "7c9e6679-7425-40de-944b-e07fc1f90ae7"});
}

TEST(RecordReader, ReadsAValidStatementAndAnOutboxEnvelope) {
    const RecordRead plain = read_record(valid_statement());
    ASSERT_TRUE(plain.record) << plain.refusal;
    EXPECT_EQ(plain.record->learner, "Весела Русева");
    EXPECT_EQ(plain.record->response, (std::vector<ResponseLine>{{2, 2}, {1, 3}}));
    EXPECT_TRUE(plain.record->completion);
    EXPECT_FALSE(plain.record->from_outbox);

    // The statement goes into the envelope as a JSON string, not as an object; the case at 489
    // expects an object there to be refused.
    const Json envelope = {{"kiv-outbox", 1},
                           {"folder", "/srv/7a"},
                           {"file", "x.json"},
                           {"statement", valid_statement()}};
    const RecordRead wrapped = read_record(envelope.dump());
    ASSERT_TRUE(wrapped.record) << wrapped.refusal;
    EXPECT_TRUE(wrapped.record->from_outbox);
    EXPECT_EQ(wrapped.record->response, plain.record->response);
}

// Each case changes one field of a freshly parsed valid statement. The refusal must contain the
// case's reason as a substring and also the word „запишете“, which every refusal is expected to
// carry.
TEST(RecordReader, ChangedStatementsAreRefusedWithTheFieldNamed) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* reason; // a part of the refusal
    };
    const Case cases[] = {
        {"no id", [](Json& s) { s.erase("id"); }, "„id“"},
        {"id a number", [](Json& s) { s["id"] = 7; }, "„id“ трябва да е текст"},
        {"actor a list", [](Json& s) { s["actor"] = Json::array(); }, "„actor“ трябва да е обект"},
        {"name null", [](Json& s) { s["actor"]["name"] = nullptr; }, "„actor.name“"},
        {"name too long", [](Json& s) { s["actor"]["name"] = std::string(5000, 'x'); },
         "по-дълго от"},
        {"another verb", [](Json& s) { s["verb"]["id"] = "http://adlnet.gov/expapi/verbs/passed"; },
         "answered"},
        {"choice", [](Json& s) { s["object"]["definition"]["interactionType"] = "choice"; },
         "matching"},
        {"source not a list", [](Json& s) { s["object"]["definition"]["source"] = "L1"; },
         "source“ трябва да е списък"},
        {"more sources than a test may have",
         [](Json& s) {
             // One source more than record_limits::phrases; the expected text quotes 32767, so
             // this case must change with that limit.
             s["object"]["definition"]["source"] =
                 Json(std::vector<int>(record_limits::phrases + 1, 1));
         },
         "повече от 32767"},
        {"source ids out of order",
         [](Json& s) { s["object"]["definition"]["source"][0]["id"] = "L2"; }, "се очаква „L1“"},
        {"target text a number",
         [](Json& s) { s["object"]["definition"]["target"][1]["description"]["bg"] = 3; },
         "target[1].description.bg"},
        {"two patterns",
         [](Json& s) {
             // A single pattern is the only form accepted; two strings in the list are refused.
             s["object"]["definition"]["correctResponsesPattern"] = Json::array({"a", "b"});
         },
         "correctResponsesPattern"},
        {"response bad", [](Json& s) { s["result"]["response"] = "L1-R1"; }, "„result.response“"},
        {"response beyond the lists", [](Json& s) { s["result"]["response"] = "L4[.]R1"; }, "L4"},
        {"completion a text", [](Json& s) { s["result"]["completion"] = "true"; },
         "result.completion"},
        {"success a number", [](Json& s) { s["result"]["success"] = 1; }, "result.success"},
        {"raw a text", [](Json& s) { s["result"]["score"]["raw"] = "3"; }, "result.score.raw"},
        {"duration odd", [](Json& s) { s["result"]["duration"] = "5 minutes"; }, "PT1M2.5S"},
        {"timestamp odd", [](Json& s) { s["timestamp"] = "yesterday"; }, "„timestamp“"},
        // Past what a clock's nanoseconds hold, either way.
        {"timestamp in 9999", [](Json& s) { s["timestamp"] = "9999-12-31T23:59:59Z"; },
         "„timestamp“ не е време от вида „2026-12-13T08:05:09Z“ между 1970 и 2200"},
        {"timestamp in 0001", [](Json& s) { s["timestamp"] = "0001-01-01T00:00:00Z"; },
         "между 1970 и 2200"},
        {"duration beyond any number",
         [](Json& s) { s["result"]["duration"] = "PT99999999999999999999999999999999999S"; },
         "„result.duration“ не е продължителност от вида „PT1M2.5S“ до 7 дни"},
        {"duration of a year", [](Json& s) { s["result"]["duration"] = "P365D"; },
         "„result.duration“"},
        {"no context", [](Json& s) { s.erase("context"); }, "„context“"},
        {"extensions a list", [](Json& s) { s["context"]["extensions"] = Json::array(); },
         "context.extensions"},
        {"class a number",
         [](Json& s) { s["context"]["extensions"]["urn:kiv:extension:class"] = 7; },
         "urn:kiv:extension:class"},
        {"id with a newline", [](Json& s) { s["id"] = "a\nb"; }, "„id“ съдържа управляващ знак"},
        {"name with ESC", [](Json& s) { s["actor"]["name"] = "Ана\x1B[2J"; },
         "„actor.name“ съдържа управляващ знак"},
        {"name with CSI",
         [](Json& s) {
             // The literal is split so that 2 is not taken into the \x9B hex escape, which would
             // read on through any hex digit.
             s["actor"]["name"] = "Ана\xC2\x9B"
                                  "2J";
         },
         "„actor.name“ съдържа управляващ знак"},
        {"registration with DEL", [](Json& s) { s["context"]["registration"] = "r\x7F"; },
         "„context.registration“ съдържа"},
        {"class with a NUL",
         [](Json& s) {
             // Built with std::string(1, '\0') because a "\0" literal would reach the JSON as an
             // empty string and carry no NUL at all.
             s["context"]["extensions"]["urn:kiv:extension:class"] = std::string(1, '\0');
         },
         "urn:kiv:extension:class]“ съдържа"},
        {"test file retitling the terminal",
         [](Json& s) {
             // ESC ] 0; … BEL in a terminal sets the window title; the reader is expected to
             // refuse it as a control character in the field named.
             s["context"]["extensions"]["urn:kiv:extension:test-file"] = "x\x1B]0;PWNED\x07.toml";
         },
         "urn:kiv:extension:test-file]“ съдържа"},
        {"envelope without statement",
         [](Json& s) {
             // The whole statement is replaced by an envelope that lacks „statement“.
             s = Json{{"kiv-outbox", 1}};
         },
         "„statement“"},
        {"envelope statement not text",
         [](Json& s) {
             s = Json{{"kiv-outbox", 1}, {"statement", Json::object()}};
         },
         "„statement“ трябва да е текст"},
        {"a list", [](Json& s) { s = Json::array({1}); }, "JSON обект"},
    };
    // Each case starts again from a fresh parse, so no change carries over into the next case.
    for (const Case& c : cases) {
        Json s = Json::parse(valid_statement());
        c.change(s);
        const RecordRead read = read_record(s.dump());
        EXPECT_FALSE(read.record) << c.what;
        EXPECT_NE(read.refusal.find(c.reason), std::string::npos) << c.what << ": " << read.refusal;
        EXPECT_NE(read.refusal.find("запишете"), std::string::npos) << c.what;
    }
}

// read_of_test, given an Interaction, must agree with read_record on whether a record comes back
// and on the refusal text; instead of keeping the phrase lists it reports same_phrases and leaves
// sources and targets empty.
TEST(RecordReader, ReadAgainstATestGivesWhatReadingAndComparingGives) {
    kiv::content::TestContent rivers;
    rivers.Danni[0] = kiv::content::TextList({"Дунав", "Искър", "Марица"});
    rivers.Danni[1] = kiv::content::TextList({"Черно море", "Дунав", "Бяло море"});
    // Built from the same lists as valid_statement, so the unchanged statement is expected to
    // match it.
    const Interaction in = interaction_of(rivers);
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
    };
    // These return references into s so that a case can edit one entry in place.
    const auto source = [](Json& s, std::size_t i) -> Json& {
        return s["object"]["definition"]["source"][i];
    };
    const auto target = [](Json& s, std::size_t i) -> Json& {
        return s["object"]["definition"]["target"][i];
    };
    const Case cases[] = {
        {"the test's own", [](Json&) {}},
        {"a source changed", [&](Json& s) { source(s, 1)["description"]["bg"] = "Искър "; }},
        {"the last target changed", [&](Json& s) { target(s, 2)["description"]["bg"] = "Бяло"; }},
        {"a source more",
         [&](Json& s) {
             s["object"]["definition"]["source"].push_back(
                 {{"id", "L4"}, {"description", {{"bg", "Янтра"}}}});
         }},
        {"a target fewer", [](Json& s) { s["object"]["definition"]["target"].erase(2); }},
        {"no targets", [](Json& s) { s["object"]["definition"]["target"] = Json::array(); }},
        {"sources swapped",
         [&](Json& s) { std::swap(source(s, 0)["description"], source(s, 2)["description"]); }},
        {"a changed source that is also bad",
         [&](Json& s) {
             source(s, 0)["description"]["bg"] = "Лом";
             // A target id out of order makes this record bad as well, so both readers must refuse
             // it with the same text, though a source changed too.
             target(s, 1)["id"] = "R7";
         }},
        {"an answer past the targets", [](Json& s) { s["result"]["response"] = "L1[.]R4"; }},
        {"not JSON", [](Json& s) { s = "{"; }},
    };
    // One reader serves every case, so no read may depend on what an earlier one left behind.
    RecordReader reader;
    for (const Case& c : cases) {
        Json s = Json::parse(valid_statement());
        c.change(s);
        const std::string bytes = s.is_string() ? s.get<std::string>() : s.dump();
        const RecordRead read = read_record(bytes);
        const RecordRead against = reader.read_of_test(bytes, in);
        ASSERT_EQ(against.record.has_value(), read.record.has_value()) << c.what;
        EXPECT_EQ(against.refusal, read.refusal) << c.what;
        // Only read_of_test compares phrases; read_record leaves same_phrases false even for the
        // unchanged statement.
        EXPECT_FALSE(read.same_phrases) << c.what;
        if (!read.record)
            continue;
        // The expected value is worked out from the full read: the lists match only when nothing
        // in them was changed, added or removed.
        EXPECT_EQ(against.same_phrases,
                  read.record->sources == in.sources && read.record->targets == in.targets)
            << c.what;
        EXPECT_TRUE(against.record->sources.empty()) << c.what;
        EXPECT_TRUE(against.record->targets.empty()) << c.what;
        EXPECT_EQ(against.record->response, read.record->response) << c.what;
        EXPECT_EQ(against.record->id, read.record->id) << c.what;
    }
    // The test's own statement, read against its own interaction, gives same_phrases true.
    EXPECT_TRUE(reader.read_of_test(valid_statement(), in).same_phrases);
}

// body is the valid statement without its opening brace, so unknown (which opens an object and
// ends with a comma) and body join into one object.
TEST(RecordReader, OnlyTheLastOfARepeatedKeyCountsAndWhatIsNotAskedForIsPassedOver) {
    const std::string valid = valid_statement();
    ASSERT_EQ(valid.front(), '{');
    const std::string body = valid.substr(1);
    // Members no record has, large and nested, beside the fields read.
    std::string unknown = "{\"notes\": {\"a\": [[1, 2, {\"b\": \"" + std::string(100000, 'x') +
                          "\"}]], \"c\": null}, \"many\": [0";
    // The unknown members hold a 100000-character string and a list of 100001 numbers, nested five
    // deep, under the 12 levels the reader allows, and must be passed over.
    for (int i = 0; i < 100000; ++i)
        unknown += ",1";
    unknown += "],";
    RecordReader reader;
    // Two rounds on the same reader: the second must read exactly as the first.
    for (int round = 0; round < 2; ++round) {
        const RecordRead with_unknown = reader.read(unknown + body);
        ASSERT_TRUE(with_unknown.record) << with_unknown.refusal;
        EXPECT_EQ(with_unknown.record->learner, "Весела Русева");
        EXPECT_EQ(with_unknown.record->sources,
                  (std::vector<std::string>{"Дунав", "Искър", "Марица"}));

        // A numeric id first and the statement's text id later: the later one counts, so the read
        // succeeds with the text id.
        const RecordRead number_first = reader.read("{\"id\": 7," + body);
        ASSERT_TRUE(number_first.record) << number_first.refusal;
        EXPECT_EQ(number_first.record->id, "0f8fad5b-d9cb-469f-a165-70867728950e");
        std::string number_last = valid;
        // Inserting before the last brace puts the numeric id after the text one, so it counts and
        // the record is refused.
        number_last.insert(number_last.rfind('}'), ", \"id\": 7");
        const RecordRead refused = reader.read(number_last);
        EXPECT_FALSE(refused.record);
        EXPECT_NE(refused.refusal.find("„id“ трябва да е текст"), std::string::npos)
            << refused.refusal;
    }
}

TEST(RecordReader, BadBytesAreRefusedWithWhereAndWhy) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string huge = valid_statement();
    // The padding alone is record_limits::bytes long, so the whole input is past the limit and is
    // expected to be refused as over 8 MiB.
    huge.insert(huge.size() - 3, ",\"pad\":\"" + std::string(record_limits::bytes, 'x') + "\"");
    const Case cases[] = {
        {"empty", "", "не е правилен JSON"},
        {"cut short", valid_statement().substr(0, 200), "не е правилен JSON"},
        {"bad on line 3", "{\n\"id\": \"x\",\n  \"actor\": ?\n}", "ред 3, колона 12"},
        {"bad UTF-8", "{\"id\":\"\xff\"}", "не е правилен JSON"},
        {"deep", std::string(100000, '[') + std::string(100000, ']'), "по-дълбоко от 12"},
        // Refused by the parser at the level past the limit, and named there.
        {"a million deep", std::string(1000000, '[') + std::string(1000000, ']'),
         "по-дълбоко от 12 нива при ред 1, колона 13"},
        // Not JSON before it is too deep ({{): the depth is still said first.
        {"a million deep, not JSON", "{\"id\":\"x\",\n\"a\": " + std::string(1000000, '{'),
         "по-дълбоко от 12 нива при ред 2, колона 17"},
        {"deep inside strings is text", "{\"x\":\"" + std::string(100, '[') + "\",\"id\":\"a\"}",
         "„actor“"},
        {"huge", huge, "по-голям от 8 MiB"},
        {"a number", "42", "JSON обект"},
    };
    for (const Case& c : cases) {
        const RecordRead read = read_record(c.bytes);
        EXPECT_FALSE(read.record) << c.what;
        EXPECT_NE(read.refusal.find(c.reason), std::string::npos) << c.what << ": " << read.refusal;
    }
}

} // namespace
} // namespace kiv::results
