/*
 * Checks an AuthoredTest against the count and text limits before it is laid out, collecting every
 * message in an ErrorList rather than stopping at the first. Checker runs three passes in order:
 * counts (at least one pair, phrases per side, length of the stored lists), texts (title,
 * instruction, phrases, explanation lines, and the store's flags and headers), then repeated
 * phrases. An error whose line and column match a position in already_reported is dropped, so a
 * place already flagged gets no second message. within_counts tests the same count limits without
 * producing any messages.
 */
#include "content/files/checks.h"

#include "content/files/limits.h"
#include "content/files/text_checks.h"
#include "content/numbers.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kiv::content::files {
namespace {

// "U+202E", as character tables name it.
std::string code_name(char32_t code) {
    // Four hex digits, most significant first, as the shift steps from 12 down to 0; for example,
    // 0x7F gives "U+007F".
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string name = "U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        name += digits[(code >> shift) & 0xFu];
    return name;
}

long long n(std::size_t count) {
    return static_cast<long long>(count);
}

// Also true for empty text. Only spaces and Tabs count as blank here; a line break does not.
bool is_blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// The longest of the four store lists, so that a single limit covers all of them.
std::size_t stored_entries(const AuthoredStore& s) {
    return std::max({s.explanation_flags ? s.explanation_flags->size() : 0,
                     s.picture_flags ? s.picture_flags->size() : 0,
                     s.explanations_after_pairs.size(), s.pictures_after_pairs.size()});
}

class Checker {
public:
    // Holds references to the test, the error list and the positions already reported; it lives
    // only within a single check_test call.
    Checker(const AuthoredTest& test, ErrorList& errors,
            const std::vector<SourcePosition>& already_reported)
        : m_test(test), m_errors(errors), m_already(already_reported) {}

    // All three passes always run, so a teacher sees count, text and repeat problems together from
    // one check.
    void check() {
        check_counts();
        check_texts();
        check_repeats();
    }

private:
    // Positions are matched on line and column only; errors placed at {1,1} are suppressed
    // whenever {1,1} was already reported.
    void error(SourcePosition where, std::string message) {
        for (const SourcePosition& taken : m_already)
            if (taken.line == where.line && taken.column == where.column)
                return;
        m_errors.add(where, std::move(message));
    }

    // Beyond these counts the test is not laid out, so its pictures are
    // not read: the teacher is told that more may follow.
    static constexpr const char* pictures_wait =
        " Картините на теста ще бъдат проверени, когато тестът се побере в тези граници.";

    // Each side counts the pairs plus its own unpartnered phrases; for example, 40 pairs and 5
    // left_only give 45 left phrases to compare with phrases_per_side.
    void check_counts() {
        const std::size_t left = m_test.pairs.size() + m_test.left_only.size();
        const std::size_t right = m_test.pairs.size() + m_test.right_only.size();
        const auto most = static_cast<std::size_t>(limits::phrases_per_side);
        if (m_test.pairs.empty())
            error({1, 1}, "Тестът няма нито една двойка. Добавете поне една: ред [[pair]], а "
                          "под него left = \"...\" и right = \"...\".");
        if (left > most)
            error({1, 1}, "Лявата страна има " + counted(n(left), "фраза", "фрази") +
                              ", а най-много са " + std::to_string(most) +
                              ". Разделете теста на няколко." + pictures_wait);
        if (right > most)
            error({1, 1}, "Дясната страна има " + counted(n(right), "фраза", "фрази") +
                              ", а най-много са " + std::to_string(most) +
                              ". Разделете теста на няколко." + pictures_wait);
        const AuthoredStore& s = m_test.store;
        const std::size_t stored = stored_entries(s);
        if (stored > limits::stored_entries)
            error(s.where,
                  "Списък в [store] има " + std::to_string(stored) + " елемента, а най-много са " +
                      std::to_string(limits::stored_entries) + ". Съкратете го." + pictures_wait);
    }

    // What a text is, for the advice on a character that does not belong.
    enum class Kind { Phrase, Line, ExplanationLine, Instruction };

    // A phrase: not empty, within the limit, on one line.
    void check_phrase(const std::string& text, SourcePosition where, const std::string& what) {
        // A blank phrase gets only this message and no text checks, and check_repeats skips it as
        // well.
        if (is_blank(text)) {
            error(where, what + " е празна. Напишете текста ѝ.");
            return;
        }
        check_text(text, where, what, limits::phrase_characters, Kind::Phrase);
    }

    // A Tab, a line break or another control character, named with its
    // place in the text and the advice that fits the text.
    static std::string control_message(const std::string& text, const std::string& what,
                                       Kind kind) {
        // Only the instruction may contain line breaks and Tabs; every other kind of text must
        // stay on one line.
        const bool line_ends_allowed = kind == Kind::Instruction;
        std::size_t index = 0;
        char found = 0;
        // index counts characters, not bytes: each byte that is not a UTF-8 continuation byte
        // (10xxxxxx) starts a new character. In "аb\t" the two-byte 'а' counts once, so the Tab is
        // character 3.
        for (const char c : text) {
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++index;
            const auto u = static_cast<unsigned char>(c);
            if ((u < 0x20 || u == 0x7F) &&
                !(line_ends_allowed && (c == '\n' || c == '\r' || c == '\t'))) {
                found = c;
                break;
            }
        }
        const std::string place = ", знак №" + std::to_string(index) + ". ";
        // The text is repeated with each Tab shown as ⇥ so it can be seen, but only phrases are
        // quoted in the message.
        if (found == '\t') {
            std::string shown;
            for (const char c : text)
                shown += c == '\t' ? std::string("⇥") : std::string(1, c);
            std::string quoted = kind == Kind::Phrase ? " „" + shown + "“" : "";
            return what + quoted + " съдържа табулация (Tab, тук ⇥)" + place +
                   "Ученикът я вижда като празно място с неясна ширина: заменете я с интервал.";
        }
        // Explanation lines get different advice, because each line of an explanation is a
        // separate list entry.
        if (found == '\n' || found == '\r') {
            if (kind == Kind::ExplanationLine)
                return what + " съдържа нов ред" + place +
                       "Всеки ред на обяснение е отделен текст в списъка: [\"ред\", \"ред\"].";
            return what + " съдържа нов ред" + place +
                   "Текстът е на един ред: заменете новия ред с интервал.";
        }
        // Any other control character is named by its code, so 0x1B reads "U+001B".
        return what + " съдържа управляващ знак (" + code_name(static_cast<unsigned char>(found)) +
               ")" + place + "Изтрийте го.";
    }

    void check_text(const std::string& text, SourcePosition where, const std::string& what,
                    std::size_t most, Kind kind) {
        const bool line_ends_allowed = kind == Kind::Instruction;
        // Invalid UTF-8 stops this text's other checks, because counting characters and looking
        // for hidden ones both need whole characters.
        if (first_invalid_utf8(text)) {
            error(where, what + " не е текст в UTF-8. Запишете файла в UTF-8.");
            return;
        }
        // The limit is measured in code points, so a Cyrillic letter counts once even though it
        // takes two bytes.
        if (code_points(text) > most)
            error(where, what + " има " + counted(n(code_points(text)), "знак", "знака") +
                             ", а най-много са " + std::to_string(most) + ". Съкратете я.");
        // At most one of these two messages is given per text: a control character hides any
        // invisible character found later.
        if (has_control(text, line_ends_allowed))
            error(where, control_message(text, what, kind));
        else if (const auto hidden = first_hidden_character(text))
            error(where, what + " съдържа невидим " + hidden->what + " (" +
                             code_name(hidden->code) + "): знак №" + std::to_string(hidden->index) +
                             " от текста. Той прави два текста да изглеждат еднакви или разбърква "
                             "реда, в който ученикът ги чете. Изтрийте го.");
    }

    // A phrase is reported at its own position when one is recorded (line > 0), and otherwise at
    // the start of its pair.
    void check_texts() {
        check_text(m_test.title, m_test.title_where, "Заглавието", limits::line_characters,
                   Kind::Line);
        check_text(m_test.instruction, m_test.instruction_where, "Указанието",
                   limits::instruction_characters, Kind::Instruction);
        for (std::size_t k = 0; k < m_test.pairs.size(); ++k) {
            const AuthoredPair& pair = m_test.pairs[k];
            const std::string n = std::to_string(k + 1);
            check_phrase(pair.left, pair.left_where.line > 0 ? pair.left_where : pair.where,
                         "Лявата фраза на двойка №" + n);
            check_phrase(pair.right, pair.right_where.line > 0 ? pair.right_where : pair.where,
                         "Дясната фраза на двойка №" + n);
            check_lines(pair.explanation, pair.where, "Обяснението на двойка №" + n);
        }
        for (const auto& phrase : m_test.left_only)
            check_phrase(phrase.text, phrase.where, "Лявата фраза без двойка");
        for (const auto& phrase : m_test.right_only)
            check_phrase(phrase.text, phrase.where, "Дясната фраза без двойка");
        const AuthoredStore& s = m_test.store;
        for (const auto& lines : s.explanations_after_pairs)
            check_lines(lines, s.where, "Обяснение в [store]");
        // Both flag lists are checked as single lines; a missing list is skipped through the
        // nullptr entry.
        for (const auto* flags : {s.explanation_flags ? &*s.explanation_flags : nullptr,
                                  s.picture_flags ? &*s.picture_flags : nullptr})
            if (flags != nullptr)
                for (const auto& flag : *flags)
                    check_text(flag, s.where, "Отметка в [store]", limits::line_characters,
                               Kind::Line);
        // Only the optional texts that are present get checked.
        for (const auto* header : {&s.address, &s.explanation_header, &s.picture_header})
            if (*header)
                check_text(**header, s.where, "Текст в [store]", limits::line_characters,
                           Kind::Line);
    }

    void check_lines(const std::vector<std::string>& lines, SourcePosition where,
                     const std::string& what) {
        // An overlong explanation is reported, but each of its lines is still checked.
        if (lines.size() > limits::explanation_lines)
            error(where, what + " има " + counted(n(lines.size()), "ред", "реда") +
                             ", а най-много са " + std::to_string(limits::explanation_lines) +
                             ". Съкратете го.");
        for (const auto& line : lines)
            check_text(line, where, what, limits::line_characters, Kind::ExplanationLine);
    }

    // Left phrases must differ: the learner could not tell which is asked.
    // A right phrase without partner must differ from every other right
    // phrase: reading like an answer, it would be that answer offered once
    // more, for no left phrase.
    void check_repeats() {
        // Keys are string_views into the test's own strings, valid while m_test lives. The first
        // occurrence is kept, so a repeat reports the line of the earlier phrase.
        std::unordered_map<std::string_view, SourcePosition> left;
        auto add_left = [&](const std::string& text, SourcePosition where) {
            if (is_blank(text))
                return; // said to be empty already
            const auto [it, fresh] = left.emplace(text, where);
            if (!fresh)
                error(where, "Лявата фраза „" + text + "“ се повтаря (вече е на ред " +
                                 std::to_string(it->second.line) +
                                 "). Ученикът не би разбрал коя се пита: направете ги различни.");
        };
        for (const auto& pair : m_test.pairs)
            add_left(pair.left, pair.where);
        for (const auto& phrase : m_test.left_only)
            add_left(phrase.text, phrase.where);

        std::unordered_map<std::string_view, SourcePosition> right;
        // Pairs are added without any check: several pairs may share one right phrase. Only
        // right_only phrases are flagged, against the pairs or an earlier right_only phrase.
        for (const auto& pair : m_test.pairs)
            right.emplace(pair.right, pair.where);
        for (const auto& phrase : m_test.right_only) {
            const auto [it, fresh] = right.emplace(phrase.text, phrase.where);
            if (!fresh)
                error(phrase.where,
                      "Дясната фраза без двойка „" + phrase.text +
                          "“ е същата като дясна фраза на ред " + std::to_string(it->second.line) +
                          ". Един отговор за няколко леви фрази се пише във всяка от "
                          "двойките им; махнете я от right_only или я направете различна.");
        }
    }

    const AuthoredTest& m_test;
    ErrorList& m_errors;
    const std::vector<SourcePosition>& m_already;
};

} // namespace

// Uses a fresh ErrorList named after file_name, with no positions already reported, and returns
// what it collected.
std::vector<LoadError> check_test(const AuthoredTest& test, const std::string& file_name) {
    ErrorList errors(file_name);
    check_test(test, errors, {});
    return errors.take();
}

void check_test(const AuthoredTest& test, ErrorList& errors,
                const std::vector<SourcePosition>& already_reported) {
    Checker(test, errors, already_reported).check();
}

// True exactly when check_counts would report none of its three limit errors; the check for an
// empty list of pairs is not part of it.
bool within_counts(const AuthoredTest& test) {
    const auto most = static_cast<std::size_t>(limits::phrases_per_side);
    return test.pairs.size() + test.left_only.size() <= most &&
           test.pairs.size() + test.right_only.size() <= most &&
           stored_entries(test.store) <= limits::stored_entries;
}

} // namespace kiv::content::files
