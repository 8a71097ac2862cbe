/*
 * Turns a record file's bytes into a Record, checking each field it uses and turning any problem
 * into a refusal text in Bulgarian. RecordReader::read parses the bytes into a JsonTree limited to
 * record_shape. It unwraps an outbox envelope by parsing its "statement" text into a second tree.
 * record_of then reads id, actor, verb, object, result, timestamp and context in that order. Each
 * failed check calls refuse, which throws Refused; read catches it, so a RecordRead holds either a
 * record or a refusal. Given a test, Phrases compares the record's phrase texts with the test's
 * instead of keeping them.
 */
#include "results/record_reader.h"

#include "results/json_depth.h"

#include <charconv>
#include <cmath>

namespace kiv::results {

namespace {

using Value = JsonTree::Value;

// What the reader looks at; the parser passes over everything else.
const JsonShape& record_shape() {
    // Each field read below appears here as its chain of keys from the root. A field added to the
    // reader without an entry here would not be kept for find to return.
    static const JsonShape shape{
        {"id"},
        {"actor", "name"},
        {"verb", "id"},
        {"object", "definition", "interactionType"},
        {"object", "definition", "source", "[]", "id"},
        {"object", "definition", "source", "[]", "description", "bg"},
        {"object", "definition", "target", "[]", "id"},
        {"object", "definition", "target", "[]", "description", "bg"},
        {"object", "definition", "correctResponsesPattern", "[]"},
        {"result", "response"},
        {"result", "completion"},
        {"result", "success"},
        {"result", "score", "raw"},
        {"result", "score", "max"},
        {"result", "duration"},
        {"timestamp"},
        {"context", "registration"},
        {"context", "extensions", "urn:kiv:extension:test-sha256"},
        {"context", "extensions", "urn:kiv:extension:test-file"},
        {"context", "extensions", "urn:kiv:extension:class"},
        {"context", "extensions", "urn:kiv:extension:question"},
        {"context", "extensions", "urn:kiv:extension:sequence"},
        // An outbox envelope.
        {"kiv-outbox"},
        {"statement"},
    };
    return shape;
}

// Thrown only by refuse and caught only in RecordReader::read, so a check at any depth of the
// reading ends the whole read with its message.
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

// Appended by refuse to every refusal, after the specific reason.
constexpr const char* mend = " Файлът не е запис на Kiv или е променян; запишете опита отново.";

[[noreturn]] void refuse(std::string reason) {
    throw Refused{std::move(reason) + mend};
}

// where is the path of object, "" for the record itself.
Value member(Value object, const char* key, std::string_view where) {
    if (!object.is_object())
        refuse("„" + std::string(where) + "“ трябва да е обект.");
    const std::optional<Value> found = object.find(key);
    if (!found)
        refuse("липсва полето „" + std::string(where) + (where.empty() ? "" : ".") + key + "“.");
    return *found;
}

std::optional<Value> optional_member(Value object, const char* key) {
    return object.find(key);
}

// Refuses a value that is not a string or is longer than max bytes. Most fields keep the default
// text_bytes bound.
std::string_view text(Value value, std::string_view where,
                      std::size_t max = record_limits::text_bytes) {
    if (!value.is_string())
        refuse("полето „" + std::string(where) + "“ трябва да е текст.");
    const std::string_view s = value.text();
    if (s.size() > max)
        refuse("полето „" + std::string(where) + "“ е по-дълго от " + std::to_string(max) +
               " байта.");
    return s;
}

// A text that ends up in file names, tables and the teacher's terminal: a
// control character in it is no name Kiv would write.
std::string_view plain_text(Value value, std::string_view where,
                            std::size_t max = record_limits::text_bytes) {
    const std::string_view s = text(value, where, max);
    // Refuses C0 controls (below 0x20, tab and newline included), DEL (0x7F), and C1 controls. In
    // UTF-8 a C1 control is 0xC2 followed by a byte from 0x80 to 0x9F.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        const bool c1 = byte == 0xC2 && i + 1 < s.size() &&
                        static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(s[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || c1)
            refuse("полето „" + std::string(where) +
                   "“ съдържа управляващ знак (нов ред, ESC или друг невидим знак).");
    }
    return s;
}

// An absent value stays nullopt, so optional fields pass. A present one must be a finite number:
// NaN and infinity are refused.
std::optional<double> number(std::optional<Value> value, std::string_view where) {
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        refuse("полето „" + std::string(where) + "“ трябва да е число.");
    const double v = value->number();
    if (!std::isfinite(v))
        refuse("полето „" + std::string(where) + "“ не е крайно число.");
    return v;
}

// The text of a component as Kiv writes it, found without spelling out
// where it is; nothing when anything is amiss, for component() to name.
std::optional<std::string_view> plain_component(std::optional<Value> item, std::string_view id) {
    if (!item || !item->is_object())
        return std::nullopt;
    const std::optional<Value> given = item->find("id");
    if (!given || !given->is_string() || given->text() != id)
        return std::nullopt;
    const std::optional<Value> description = item->find("description");
    if (!description || !description->is_object())
        return std::nullopt;
    const std::optional<Value> bg = description->find("bg");
    if (!bg || !bg->is_string() || bg->text().size() > record_limits::text_bytes)
        return std::nullopt;
    return bg->text();
}

// Refuses item at, saying what is amiss with it.
[[noreturn]] void refuse_component(std::optional<Value> item, const std::string& at,
                                   const std::string& id) {
    // item is absent when the list gives no element at that index.
    if (!item)
        refuse("„" + at + "“ трябва да е обект.");
    const std::string_view given = text(member(*item, "id", at), at + ".id");
    if (given != id)
        refuse("„" + at + ".id“ е „" + std::string(given) + "“, а се очаква „" + id + "“.");
    const Value description = member(*item, "description", at);
    text(member(description, "bg", at + ".description"), at + ".description.bg");
    refuse("„" + at + "“ не може да се прочете.");
}

// Where the phrases a record names go: kept in it, or, for a reader that
// knows the test, compared with the test's where they are read.
struct Phrases {
    // Null: the phrases are kept in the Record. Otherwise each is compared with test->sources or
    // test->targets.
    const Interaction* test = nullptr;
    // Once false it stays false, and later phrases are no longer compared.
    bool same = true; // every phrase so far is the test's
};

// The count of the components under key; their texts into kept, or, with a
// test, compared with its own.
std::size_t components(Value definition, const char* key, char letter,
                       std::vector<std::string>& kept, Phrases& phrases) {
    // The path is built only when a message needs it.
    const auto where = [key] { return std::string("object.definition.") + key; };
    const Value list = member(definition, key, "object.definition");
    if (!list.is_array())
        refuse("полето „" + where() + "“ трябва да е списък.");
    if (list.size() > record_limits::phrases)
        refuse("„" + where() + "“ има повече от " + std::to_string(record_limits::phrases) +
               " елемента.");
    const std::vector<std::string>* expected = nullptr;
    if (phrases.test) {
        expected = letter == 'L' ? &phrases.test->sources : &phrases.test->targets;
        // A count that differs from the test's makes same false, but every component is still
        // checked.
        phrases.same = phrases.same && expected->size() == list.size();
    } else {
        kept.reserve(list.size());
    }
    // The id is the letter followed by i+1 in decimal: L1, L2 and so on, or R1 and on. The bound
    // of 32767 needs at most five digits, well within the 16 bytes.
    char id[16] = {letter};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char* end = std::to_chars(id + 1, id + sizeof id, i + 1).ptr;
        const std::string_view id_text(id, static_cast<std::size_t>(end - id));
        const std::optional<Value> item = list.item(i);
        const std::optional<std::string_view> found = plain_component(item, id_text);
        if (!found)
            refuse_component(item, where() + "[" + std::to_string(i) + "]", std::string(id_text));
        // Without a test the text is kept; with a test it is only compared, at the same position.
        if (!expected)
            kept.emplace_back(*found);
        else if (phrases.same)
            phrases.same = (*expected)[i] == *found;
    }
    return list.size();
}

// What was asked: the phrases on both sides and the right pairs. The counts
// of the left and right phrases come back, for the response to be checked
// against.
std::pair<std::size_t, std::size_t> read_definition(const Value& object, Record& r,
                                                    Phrases& phrases) {
    const Value definition = member(object, "definition", "object");
    if (text(member(definition, "interactionType", "object.definition"),
             "object.definition.interactionType") != "matching")
        refuse("„object.definition.interactionType“ не е „matching“.");
    // Sources are read before targets, and both counts bound the response lines checked in
    // read_result.
    const std::size_t sources = components(definition, "source", 'L', r.sources, phrases);
    const std::size_t targets = components(definition, "target", 'R', r.targets, phrases);
    const Value pattern = member(definition, "correctResponsesPattern", "object.definition");
    const std::optional<Value> first = pattern.item(0);
    // The pattern must be an array of exactly one element. first is checked as well, since item(0)
    // may give nothing.
    if (!pattern.is_array() || pattern.size() != 1 || !first)
        refuse("„object.definition.correctResponsesPattern“ трябва да е списък с един текст.");
    r.correct_pattern =
        text(*first, "object.definition.correctResponsesPattern[0]", record_limits::bytes);
    return {sources, targets};
}

// What the learner answered, whether the attempt was finished, and what the
// program that wrote it reckoned.
void read_result(const Value& result, Record& r, std::size_t sources, std::size_t targets) {
    const std::string_view response =
        text(member(result, "response", "result"), "result.response", record_limits::bytes);
    auto lines = parse_response_pattern(response);
    if (!lines)
        refuse("„result.response“ не е във вида „L1[.]R2[,]L2[.]R1“.");
    // A line naming a phrase the record does not list is refused. For example, with 3 sources the
    // line L4.R1 is refused.
    for (const ResponseLine& line : *lines)
        if (line.source > static_cast<int>(sources) || line.target > static_cast<int>(targets))
            refuse("„result.response“ назовава L" + std::to_string(line.source) + " или R" +
                   std::to_string(line.target) + ", каквито записът няма.");
    r.response = std::move(*lines);
    const Value completion = member(result, "completion", "result");
    if (!completion.is_boolean())
        refuse("полето „result.completion“ трябва да е true или false.");
    r.completion = completion.boolean();
    // success, score and duration are optional; when absent the Record keeps its defaults.
    if (const std::optional<Value> success = optional_member(result, "success")) {
        if (!success->is_boolean())
            refuse("полето „result.success“ трябва да е true или false.");
        r.success = success->boolean();
    }
    if (const std::optional<Value> score = optional_member(result, "score")) {
        r.raw = number(optional_member(*score, "raw"), "result.score.raw");
        r.max = number(optional_member(*score, "max"), "result.score.max");
    }
    if (const std::optional<Value> duration = optional_member(result, "duration")) {
        const auto seconds = parse_iso8601_seconds(text(*duration, "result.duration", 64));
        if (!seconds)
            refuse("„result.duration“ не е продължителност от вида „PT1M2.5S“ до " +
                   std::to_string(time_limits::longest_duration.count() / 86400) + " дни.");
        r.duration_seconds = *seconds;
    }
}

// A whole number from 1 to `most` in an extension, when it is there; the
// message names `most` when it says so.
std::optional<double> whole_extension(const Value& extensions, const char* key, const char* where,
                                      double most, bool name_most) {
    const auto n = number(optional_member(extensions, key), where);
    // Refuses a value below 1, above most, or with a fraction; for example 0 and 2.5 are both
    // refused.
    if (n && (*n < 1 || *n > most || *n != std::floor(*n)))
        refuse("полето „" + std::string(where) + "“ трябва да е цяло число от 1" +
               (name_most ? " до " + std::to_string(static_cast<long long>(most)) : "") + ".");
    return n;
}

// Kiv's own extensions: which test, which class, which question of a
// package, and the record's place among the learner's records.
void read_extensions(const Value& extensions, Record& r) {
    if (!extensions.is_object())
        refuse("„context.extensions“ трябва да е обект.");
    // An absent key leaves the field as it was, empty in a new Record.
    const auto read = [&](const char* key, std::string_view where, std::string& into) {
        if (const std::optional<Value> v = optional_member(extensions, key))
            into = plain_text(*v, where);
    };
    read("urn:kiv:extension:test-sha256", "context.extensions[urn:kiv:extension:test-sha256]",
         r.test_sha256);
    read("urn:kiv:extension:test-file", "context.extensions[urn:kiv:extension:test-file]",
         r.test_file);
    read("urn:kiv:extension:class", "context.extensions[urn:kiv:extension:class]", r.group);
    if (const auto n =
            whole_extension(extensions, "urn:kiv:extension:question",
                            "context.extensions[urn:kiv:extension:question]", 1e6, false))
        r.test_question = static_cast<std::size_t>(*n);
    if (const auto n = whole_extension(extensions, "urn:kiv:extension:sequence",
                                       "context.extensions[urn:kiv:extension:sequence]",
                                       record_limits::sequence, true))
        r.sequence = static_cast<std::uint64_t>(*n);
}

// The checks run in the order of the statement's fields, so when a record has several faults the
// first one here is reported.
Record record_of(Value s, Phrases& phrases) {
    Record r;
    if (!s.is_object())
        refuse("записът трябва да е JSON обект.");
    r.id = plain_text(member(s, "id", ""), "id", 64);
    const Value actor = member(s, "actor", "");
    r.learner = plain_text(member(actor, "name", "actor"), "actor.name");
    const Value verb = member(s, "verb", "");
    if (text(member(verb, "id", "verb"), "verb.id") != "http://adlnet.gov/expapi/verbs/answered")
        refuse("глаголът („verb.id“) не е „answered“.");
    // read_definition must come first: read_result checks the response lines against the counts it
    // returns.
    const auto [sources, targets] = read_definition(member(s, "object", ""), r, phrases);
    read_result(member(s, "result", ""), r, sources, targets);
    // parse_rfc3339 gives an empty optional for text it does not accept, and that is refused.
    r.ended = parse_rfc3339(text(member(s, "timestamp", ""), "timestamp", 64));
    if (!r.ended)
        refuse("„timestamp“ не е време от вида „2026-12-13T08:05:09Z“ между " +
               std::to_string(time_limits::first_year) + " и " +
               std::to_string(time_limits::last_year) + " година.");
    const Value context = member(s, "context", "");
    // registration and extensions are optional, but context itself is required.
    if (const std::optional<Value> registration = optional_member(context, "registration"))
        r.registration = plain_text(*registration, "context.registration", 64);
    if (const std::optional<Value> extensions = optional_member(context, "extensions"))
        read_extensions(*extensions, r);
    return r;
}

Value parse(JsonTree& tree, std::string_view bytes, const char* what) {
    // The size is checked before any parsing, so an oversized file is refused without being read.
    if (bytes.size() > record_limits::bytes)
        refuse(std::string(what) + " е по-голям от " +
               std::to_string(record_limits::bytes / (1024 * 1024)) + " MiB.");
    const JsonTree::Outcome outcome =
        tree.parse(bytes, record_shape(), record_limits::depth, record_limits::phrases + 1);
    switch (outcome.status) {
    case JsonTree::Outcome::Status::Parsed:
        break;
    case JsonTree::Outcome::Status::TooDeep:
    case JsonTree::Outcome::Status::NotJson:
        // Nesting that the parser did not reach, past the point where the
        // text stopped being JSON, is still the first thing to say.
        if (const auto deep = json_too_deep_at(bytes, record_limits::depth))
            refuse(std::string(what) + " е вложен по-дълбоко от " +
                   std::to_string(record_limits::depth) + " нива при " + position(bytes, *deep) +
                   ".");
        refuse(std::string(what) + " не е правилен JSON (UTF-8) при " +
               position(bytes, outcome.byte > 0 ? outcome.byte - 1 : 0) + ".");
    }
    return tree.root();
}

} // namespace

RecordRead RecordReader::read(std::string_view bytes, const Interaction* test) {
    RecordRead read;
    // same starts true, and only the phrase checks clear it.
    Phrases phrases{test};
    try {
        const Value j = parse(m_file, bytes, "файлът");
        // The key's presence alone, whatever its value, marks an envelope.
        if (optional_member(j, "kiv-outbox")) {
            const std::string_view inner =
                text(member(j, "statement", ""), "statement", record_limits::bytes);
            // The statement is a JSON text inside a string of the outer tree. It is parsed into
            // m_envelope, so m_file and the inner view it holds stay as they are.
            read.record = record_of(parse(m_envelope, inner, "записът в плика"), phrases);
            read.record->from_outbox = true;
        } else {
            read.record = record_of(j, phrases);
        }
        // same_phrases is true only with a test, when both counts and every phrase matched.
        read.same_phrases = test && phrases.same;
    } catch (const Refused& refused) {
        // After a refusal, record stays empty and same_phrases stays false.
        read.refusal = refused.reason;
    }
    return read;
}

RecordRead RecordReader::read(std::string_view bytes) {
    return read(bytes, nullptr);
}

RecordRead RecordReader::read_of_test(std::string_view bytes, const Interaction& test) {
    return read(bytes, &test);
}

RecordRead read_record(std::string_view bytes) {
    // A fresh reader for each call, so no tree storage is carried from one file to the next.
    return RecordReader().read(bytes);
}

} // namespace kiv::results
