#include "results/record_reader.h"

#include "results/json_depth.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace kiv::results {

namespace {

using Json = nlohmann::json;

struct Refused {
    std::string reason;
};

// Line and column (from 1) of a byte offset.
std::string position(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(bytes[i]) & 0xc0) != 0x80) {
            ++column;
        }
    }
    return "ред " + std::to_string(line) + ", колона " + std::to_string(column);
}

constexpr const char* mend = " Файлът не е запис на Kiv или е променян; запишете опита отново.";

[[noreturn]] void refuse(std::string reason) {
    throw Refused{std::move(reason) + mend};
}

const Json& member(const Json& object, const char* key, const std::string& where) {
    if (!object.is_object())
        refuse("„" + where + "“ трябва да е обект.");
    const auto it = object.find(key);
    if (it == object.end())
        refuse("липсва полето „" + where + (where.empty() ? "" : ".") + key + "“.");
    return *it;
}

const Json* optional_member(const Json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string text(const Json& value, const std::string& where,
                 std::size_t max = record_limits::text_bytes) {
    if (!value.is_string())
        refuse("полето „" + where + "“ трябва да е текст.");
    const std::string& s = value.get_ref<const std::string&>();
    if (s.size() > max)
        refuse("полето „" + where + "“ е по-дълго от " + std::to_string(max) + " байта.");
    return s;
}

std::optional<double> number(const Json* value, const std::string& where) {
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        refuse("полето „" + where + "“ трябва да е число.");
    const double v = value->get<double>();
    if (!std::isfinite(v))
        refuse("полето „" + where + "“ не е крайно число.");
    return v;
}

std::vector<std::string> components(const Json& definition, const char* key, char letter) {
    const std::string where = std::string("object.definition.") + key;
    const Json& list = member(definition, key, "object.definition");
    if (!list.is_array())
        refuse("полето „" + where + "“ трябва да е списък.");
    if (list.size() > record_limits::phrases)
        refuse("„" + where + "“ има повече от " + std::to_string(record_limits::phrases) +
               " елемента.");
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const std::string id = text(member(list[i], "id", at), at + ".id");
        if (id != letter + std::to_string(i + 1))
            refuse("„" + at + ".id“ е „" + id + "“, а се очаква „" + letter +
                   std::to_string(i + 1) + "“.");
        const Json& description = member(list[i], "description", at);
        texts.push_back(
            text(member(description, "bg", at + ".description"), at + ".description.bg"));
    }
    return texts;
}

Record record_of(const Json& s) {
    Record r;
    if (!s.is_object())
        refuse("записът трябва да е JSON обект.");
    r.id = text(member(s, "id", ""), "id", 64);
    const Json& actor = member(s, "actor", "");
    r.learner = text(member(actor, "name", "actor"), "actor.name");
    const Json& verb = member(s, "verb", "");
    if (text(member(verb, "id", "verb"), "verb.id") != "http://adlnet.gov/expapi/verbs/answered")
        refuse("глаголът („verb.id“) не е „answered“.");
    const Json& object = member(s, "object", "");
    const Json& definition = member(object, "definition", "object");
    if (text(member(definition, "interactionType", "object.definition"),
             "object.definition.interactionType") != "matching")
        refuse("„object.definition.interactionType“ не е „matching“.");
    r.sources = components(definition, "source", 'L');
    r.targets = components(definition, "target", 'R');
    const Json& pattern = member(definition, "correctResponsesPattern", "object.definition");
    if (!pattern.is_array() || pattern.size() != 1)
        refuse("„object.definition.correctResponsesPattern“ трябва да е списък с един текст.");
    r.correct_pattern =
        text(pattern[0], "object.definition.correctResponsesPattern[0]", record_limits::bytes);

    const Json& result = member(s, "result", "");
    const std::string response =
        text(member(result, "response", "result"), "result.response", record_limits::bytes);
    auto lines = parse_response_pattern(response);
    if (!lines)
        refuse("„result.response“ не е във вида „L1[.]R2[,]L2[.]R1“.");
    for (const ResponseLine& line : *lines)
        if (line.source > static_cast<int>(r.sources.size()) ||
            line.target > static_cast<int>(r.targets.size()))
            refuse("„result.response“ назовава L" + std::to_string(line.source) + " или R" +
                   std::to_string(line.target) + ", каквито записът няма.");
    r.response = std::move(*lines);
    const Json& completion = member(result, "completion", "result");
    if (!completion.is_boolean())
        refuse("полето „result.completion“ трябва да е true или false.");
    r.completion = completion.get<bool>();
    if (const Json* success = optional_member(result, "success")) {
        if (!success->is_boolean())
            refuse("полето „result.success“ трябва да е true или false.");
        r.success = success->get<bool>();
    }
    if (const Json* score = optional_member(result, "score")) {
        r.raw = number(optional_member(*score, "raw"), "result.score.raw");
        r.max = number(optional_member(*score, "max"), "result.score.max");
    }
    if (const Json* duration = optional_member(result, "duration")) {
        const auto seconds = parse_iso8601_seconds(text(*duration, "result.duration", 64));
        if (!seconds)
            refuse("„result.duration“ не е продължителност от вида „PT1M2.5S“.");
        r.duration_seconds = *seconds;
    }
    r.ended = parse_rfc3339(text(member(s, "timestamp", ""), "timestamp", 64));
    if (!r.ended)
        refuse("„timestamp“ не е време от вида „2026-12-13T08:05:09Z“.");

    const Json& context = member(s, "context", "");
    if (const Json* registration = optional_member(context, "registration"))
        r.registration = text(*registration, "context.registration", 64);
    if (const Json* extensions = optional_member(context, "extensions")) {
        if (!extensions->is_object())
            refuse("„context.extensions“ трябва да е обект.");
        const auto read = [&](const char* key, std::string& into) {
            if (const Json* v = optional_member(*extensions, key))
                into = text(*v, std::string("context.extensions[") + key + "]");
        };
        read("urn:kiv:extension:test-sha256", r.test_sha256);
        read("urn:kiv:extension:test-file", r.test_file);
        read("urn:kiv:extension:class", r.group);
    }
    return r;
}

Json parse(std::string_view bytes, const char* what) {
    if (bytes.size() > record_limits::bytes)
        refuse(std::string(what) + " е по-голям от " +
               std::to_string(record_limits::bytes / (1024 * 1024)) + " MiB.");
    if (json_depth(bytes, record_limits::depth) > record_limits::depth)
        refuse(std::string(what) + " е вложен по-дълбоко от " +
               std::to_string(record_limits::depth) + " нива.");
    try {
        return Json::parse(bytes);
    } catch (const Json::parse_error& e) {
        refuse(std::string(what) + " не е правилен JSON (UTF-8) при " +
               position(bytes, e.byte > 0 ? e.byte - 1 : 0) + ".");
    }
}

} // namespace

RecordRead read_record(std::string_view bytes) {
    RecordRead read;
    try {
        const Json j = parse(bytes, "файлът");
        if (const Json* mark = optional_member(j, "kiv-outbox")) {
            (void)mark;
            const std::string inner =
                text(member(j, "statement", ""), "statement", record_limits::bytes);
            read.record = record_of(parse(inner, "записът в плика"));
            read.record->from_outbox = true;
        } else {
            read.record = record_of(j);
        }
    } catch (const Refused& refused) {
        read.refusal = refused.reason;
    } catch (const Json::exception& e) {
        // A type the checks above let through; still a refusal, not a crash.
        read.refusal = std::string("неочакван вид на стойност (") + e.what() + ")." + mend;
    }
    return read;
}

} // namespace kiv::results
