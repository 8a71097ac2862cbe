#include "content/files/gift/gift_reader.h"

#include "content/files/import_select.h"
#include "content/files/import_text.h"
#include "content/files/limits.h"
#include "content/files/moodle/moodle_html.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kiv::content::files {

namespace {

// The first `what` at or after `from` that no backslash escapes.
std::size_t find_unescaped(std::string_view text, std::string_view what, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text.substr(i, what.size()) == what) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string unescape(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n') {
                plain.push_back('\n');
                ++i;
                continue;
            }
            if (std::string_view("=~{}#:\\").find(next) != std::string_view::npos) {
                plain.push_back(next);
                ++i;
                continue;
            }
        }
        plain.push_back(text[i]);
    }
    return plain;
}

// A text with its format marker, if it starts with one.
std::pair<TextFormat, std::string_view> format_and_text(std::string_view text) {
    const std::string_view trimmed = trim(text);
    for (const std::string_view marker : {"[html]", "[moodle]", "[plain]", "[markdown]"}) {
        if (trimmed.substr(0, marker.size()) == marker) {
            return {text_format_named(marker.substr(1, marker.size() - 2)),
                    trimmed.substr(marker.size())};
        }
    }
    return {TextFormat::MoodleAuto, text};
}

std::string gift_text(std::string_view raw) {
    auto [format, text] = format_and_text(raw);
    const std::string unescaped = unescape(text);
    if (format == TextFormat::Plain || format == TextFormat::Markdown) {
        return std::string(trim(unescaped));
    }
    return formatted_to_text(unescaped, format);
}

// One question: where it stands in the file (comment lines blanked out).
struct Question {
    std::size_t begin = 0;
    std::size_t end = 0;
    // Where the next question's name cut this one short, its answer block
    // still open; npos when it ended as questions do.
    std::size_t cut_at_name = std::string::npos;
};

struct MatchingQuestion {
    std::string name;
    std::size_t text_begin = 0;  // the question text, after the name
    std::size_t block_begin = 0; // just after '{'
    std::size_t block_end = 0;   // at '}'
};

// The lines of the file: comment lines (those starting with "//") are blanked
// so that the question stays one; a line of white space outside an answer
// block ends a question. A question's name on a line of its own cannot stand
// in an answer block: the block before it was never closed, and the name
// starts the next question, so that one open block does not hide the rest
// of the file.
std::vector<Question> split_questions(std::string& text, std::optional<std::size_t>& too_many) {
    std::vector<Question> questions;
    constexpr std::size_t kNone = std::string::npos;
    std::size_t open = kNone; // where the question being read starts
    int depth = 0;
    std::size_t line_start = 0;
    while (line_start < text.size()) {
        auto line_end = text.find_first_of("\r\n", line_start);
        if (line_end == std::string::npos) {
            line_end = text.size();
        }
        std::string_view line(text.data() + line_start, line_end - line_start);
        const std::string_view content = trim(line);
        if (content.substr(0, 2) == "//") {
            for (std::size_t i = line_start; i < line_end; ++i) {
                text[i] = ' ';
            }
        } else if (content.empty()) {
            if (open != kNone && depth == 0) {
                questions.push_back({open, line_start});
                open = kNone;
            }
        } else {
            if (open != kNone && depth > 0 && content.substr(0, 2) == "::") {
                const auto name_at = static_cast<std::size_t>(content.data() - text.data());
                questions.push_back({open, line_start, name_at});
                open = kNone;
                depth = 0;
            }
            if (open == kNone) {
                if (questions.size() >= limits::questions_per_file) {
                    too_many = line_start;
                    return questions;
                }
                open = line_start;
            }
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '\\') {
                    ++i;
                } else if (line[i] == '{') {
                    ++depth;
                } else if (line[i] == '}' && depth > 0) {
                    --depth;
                }
            }
        }
        line_start = line_end;
        if (line_start < text.size() && text[line_start] == '\r') {
            ++line_start;
        }
        if (line_start < text.size() && text[line_start] == '\n') {
            ++line_start;
        }
    }
    if (open != kNone) {
        questions.push_back({open, text.size()});
    }
    return questions;
}

// The answer block of a matching question holds "=" answers with "->" and no
// "~" (which would make it multiple choice); one starting with '#' is
// numerical.
bool is_matching_block(std::string_view block) {
    const std::string_view answers = trim(block);
    return !answers.empty() && answers[0] == '=' &&
           find_unescaped(answers, "->") != std::string_view::npos &&
           find_unescaped(answers, "~") == std::string_view::npos;
}

class GiftReader {
public:
    GiftReader(const std::string& file_name, std::string text)
        : m_file(file_name), m_text(std::move(text)), m_positions(m_text), m_builder(file_name) {}

    ReadResult read(const QuestionSelector& selector) {
        std::optional<std::size_t> too_many;
        const auto questions = split_questions(m_text, too_many);
        if (too_many) {
            return import_error(m_file, m_positions.at(*too_many),
                                "Файлът има повече от " +
                                    std::to_string(limits::questions_per_file) +
                                    " въпроса. Разделете го на няколко файла.");
        }
        std::vector<MatchingQuestion> matching;
        // For each matching question, whether a question wrong in its form
        // stands before it: that one may have been the first, or counted.
        std::vector<bool> after_a_wrong_one;
        bool wrong_seen = false;
        for (const auto& question : questions) {
            if (m_builder.too_many_errors()) {
                break;
            }
            // A question wrong in its form is said and left out; the next
            // one starts after its block, or at the next question's name.
            const std::size_t before = m_builder.error_count();
            auto found = examine(question);
            wrong_seen = wrong_seen || m_builder.error_count() > before;
            if (found) {
                matching.push_back(std::move(*found));
                after_a_wrong_one.push_back(wrong_seen);
            }
        }
        if (m_builder.failed()) {
            return with_errors(matching, after_a_wrong_one, selector);
        }
        if (matching.empty()) {
            return import_error(m_file, {},
                                questions.empty()
                                    ? std::string("Във файла няма нито един въпрос. Напишете "
                                                  "въпрос за свързване: ::Име:: Текст { =ляво -> "
                                                  "дясно }")
                                    : no_matching_question_message(questions.size()));
        }
        std::vector<std::string> names;
        for (const auto& question : matching) {
            names.push_back(question.name);
        }
        std::string error;
        const auto chosen = select_question(names, selector, error);
        if (!chosen) {
            return import_error(m_file, {}, error);
        }
        build(matching[*chosen]);
        ReadResult result = m_builder.finish(m_positions.at(m_text.size()));
        result.question = names.size() > 1 ? *chosen + 1 : 0;
        return result;
    }

private:
    // The errors of questions wrong in their form, with those of the chosen
    // question when it is surely the one meant: named, or with no question
    // wrong in its form before it.
    ReadResult with_errors(const std::vector<MatchingQuestion>& matching,
                           const std::vector<bool>& after_a_wrong_one,
                           const QuestionSelector& selector) {
        std::vector<std::string> names;
        for (const auto& question : matching) {
            names.push_back(question.name);
        }
        std::string unused;
        const auto chosen = select_question(names, selector, unused);
        if (chosen && !m_builder.too_many_errors() &&
            (!after_a_wrong_one[*chosen] ||
             (!selector.empty() && names[*chosen] == selector.text))) {
            build(matching[*chosen]);
        }
        return m_builder.finish(m_positions.at(m_text.size()));
    }

    // The question's name and answer block, when it is a matching question;
    // an error in the form of a question leaves it out.
    std::optional<MatchingQuestion> examine(const Question& question) {
        const std::string_view text(m_text.data(), question.end);
        std::size_t at = question.begin;
        while (at < question.end &&
               std::string_view(" \t\r\n").find(text[at]) != std::string_view::npos) {
            ++at;
        }
        if (text.substr(at, 10) == "$CATEGORY:") {
            return std::nullopt;
        }
        MatchingQuestion found;
        if (text.substr(at, 2) == "::") {
            const auto close = find_unescaped(text, "::", at + 2);
            if (close == std::string_view::npos) {
                m_builder.error(m_positions.at(at),
                                "Името на въпроса започва с „::“, но не завършва с „::“. "
                                "Затворете го: ::Име::");
                return std::nullopt;
            }
            found.name = std::string(trim(unescape(text.substr(at + 2, close - at - 2))));
            at = close + 2;
        }
        found.text_begin = at;
        const auto open = find_unescaped(text, "{", at);
        if (open == std::string_view::npos) {
            return std::nullopt; // a description, no answers
        }
        const auto close = find_unescaped(text, "}", open + 1);
        const std::size_t next =
            question.cut_at_name != std::string::npos
                ? question.cut_at_name
                : next_question_name(text, open + 1,
                                     close == std::string_view::npos ? question.end : close);
        if (close == std::string_view::npos || next != std::string_view::npos) {
            const SourcePosition opened = m_positions.at(open);
            m_builder.error(
                opened,
                "Въпросът „" + first_line_at(question.begin) +
                    "“ не е затворен: блокът с отговори, отворен на ред " +
                    std::to_string(opened.line) + ", колона " + std::to_string(opened.column) +
                    " с „{“, стига до " +
                    (next != std::string_view::npos
                         ? "следващия въпрос на ред " + std::to_string(m_positions.at(next).line)
                         : std::string("края на файла")) +
                    " без „}“. Добавете „}“ след последния му отговор; ако „{“ е част "
                    "от текста, пишете „\\{“.");
            return std::nullopt;
        }
        found.block_begin = open + 1;
        found.block_end = close;
        const std::string_view block = text.substr(open + 1, close - open - 1);
        if (!is_matching_block(block)) {
            const std::string_view answers = trim(block);
            const auto tilde = find_unescaped(block, "~");
            // Answers of a matching question (=ляво -> дясно) with a "~"
            // that would make it a question of choice.
            if (!answers.empty() && answers[0] == '=' &&
                find_unescaped(answers, "->") != std::string_view::npos &&
                tilde != std::string_view::npos) {
                m_builder.error(m_positions.at(open + 1 + tilde),
                                "Въпросът „" + first_line_at(question.begin) +
                                    "“ е за свързване (=ляво -> дясно), а „~“ тук го прави "
                                    "въпрос с избор. Ако „~“ е част от текста, пишете „\\~“; "
                                    "ако е грешен отговор, махнете го.");
            }
            return std::nullopt;
        }
        return found;
    }

    // The first line of the question at offset, trimmed and cut short, to
    // name it.
    std::string first_line_at(std::size_t offset) const {
        while (offset < m_text.size() &&
               std::string_view(" \t\r\n").find(m_text[offset]) != std::string_view::npos)
            ++offset;
        std::size_t end = m_text.find_first_of("\r\n", offset);
        if (end == std::string::npos)
            end = m_text.size();
        std::string_view line = trim(std::string_view(m_text).substr(offset, end - offset));
        if (line.size() <= 60)
            return std::string(line);
        std::size_t cut = 60;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        return std::string(line.substr(0, cut)) + "…";
    }

    // The start of the first line between from and to that begins with a
    // question's name ("::"), or npos.
    static std::size_t next_question_name(std::string_view text, std::size_t from, std::size_t to) {
        for (std::size_t at = text.find('\n', from); at != std::string_view::npos && at < to;
             at = text.find('\n', at + 1)) {
            std::size_t first = at + 1;
            while (first < to && (text[first] == ' ' || text[first] == '\t'))
                ++first;
            if (first + 1 < to && text.substr(first, 2) == "::")
                return first;
        }
        return std::string_view::npos;
    }

    void build(const MatchingQuestion& question) {
        const std::string_view text = m_text;
        const SourcePosition start = m_positions.at(question.text_begin);
        const std::string instruction = gift_text(
            text.substr(question.text_begin, question.block_begin - 1 - question.text_begin));
        m_builder.set_title(question.name.empty() ? file_stem(m_file) : question.name, start);
        m_builder.set_instruction(instruction_text(instruction), start);

        std::string_view block = text.substr(0, question.block_end);
        // General feedback, after "####", is not shown by Kiv.
        const auto feedback = find_unescaped(block, "####", question.block_begin);
        if (feedback != std::string_view::npos) {
            block = block.substr(0, feedback);
        }
        auto at = find_unescaped(block, "=", question.block_begin);
        while (at != std::string_view::npos && !m_builder.too_many_errors()) {
            const auto next = find_unescaped(block, "=", at + 1);
            const auto end = next == std::string_view::npos ? block.size() : next;
            answer(block.substr(at + 1, end - at - 1), m_positions.at(at));
            at = next;
        }
    }

    void answer(std::string_view raw, SourcePosition where) {
        const auto arrow = find_unescaped(raw, "->");
        if (arrow == std::string_view::npos) {
            m_builder.error(where, "Отговорът няма „->“ между лявата и дясната фраза. Пишете "
                                   "=ляво -> дясно; ако „=“ е част от текста, пишете „\\=“.");
            return;
        }
        if (find_unescaped(raw, "#") != std::string_view::npos) {
            m_builder.error(where, "Въпросите за свързване нямат обратна връзка към отговор "
                                   "(„#“). Изтрийте я; ако „#“ е част от текста, пишете „\\#“.");
            return;
        }
        const std::string left = one_line(gift_text(raw.substr(0, arrow)));
        const std::string right = one_line(std::string(trim(unescape(raw.substr(arrow + 2)))));
        if (right.empty()) {
            m_builder.error(where, "Отговорът няма дясна фраза след „->“. Допишете я.");
            return;
        }
        if (left.empty()) {
            m_builder.add_right_only({right, where});
            return;
        }
        AuthoredPair pair;
        pair.left = left;
        pair.right = right;
        pair.where = where;
        m_builder.add_pair(std::move(pair));
    }

    const std::string& m_file;
    std::string m_text;
    PositionCounter m_positions;
    AuthoredTestBuilder m_builder;
};

} // namespace

bool looks_like_gift(std::string_view text) {
    const std::string_view line = first_line(text, "");
    if (line.substr(0, 2) == "//" || line.substr(0, 2) == "::" ||
        line.substr(0, 10) == "$CATEGORY:") {
        return true;
    }
    for (const std::string_view marker : {"[html]", "[moodle]", "[plain]", "[markdown]"}) {
        if (line.substr(0, marker.size()) == marker) {
            return true;
        }
    }
    // An answer block: '{' then, after blanks, one of = ~ # T F or a "->".
    for (std::size_t at = text.find('{'); at != std::string_view::npos;) {
        if (at > 0 && text[at - 1] == '\\') {
            at = text.find('{', at + 1);
            continue;
        }
        const auto close = text.find('}', at);
        if (close == std::string_view::npos) {
            return false;
        }
        const std::string_view block = trim(text.substr(at + 1, close - at - 1));
        if (!block.empty() && (block.front() == '=' || block.front() == '~') &&
            block.find("->") != std::string_view::npos) {
            return true;
        }
        if (!block.empty() && block.front() == '~') {
            return true;
        }
        at = text.find('{', close);
    }
    return false;
}

ReadResult read_gift_test(const std::string& file_name, std::string_view bytes,
                          const QuestionSelector& selector) {
    if (auto refused =
            refuse_unreadable_text(file_name, bytes, "Запишете го отново с кодиране UTF-8.")) {
        return std::move(*refused);
    }
    const std::string_view text = without_bom(bytes);
    GiftReader reader(file_name, std::string(text));
    return reader.read(selector);
}

} // namespace kiv::content::files
