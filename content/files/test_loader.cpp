/*
 * Turns a test read from a file into the content the program shows, or into a list of errors
 * sorted by place. The Builder first checks counts, texts and repeated phrases. Only if these find
 * nothing does it lay the phrases, explanations and flags out into the content's lists, then load
 * pictures through FileAccess and PictureDecoder, which may add errors of their own. finish
 * returns either the content together with the test, or the errors alone. load_test_file_with
 * reads a file from disk within the size limit, lets a BytesReader parse it, and builds the
 * content with the file's folder as the source of pictures; check_report turns any result into a
 * text and an exit code.
 */
#include "content/files/test_loader.h"

#include "content/files/kiv_file.h"
#include "content/files/limits.h"
#include "content/files/text_checks.h"
#include "content/numbers.h"
#include "toolkit/twips.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>
#include <unordered_map>

namespace kiv::content::files {
namespace {

// First entry of the explanation flag list when the store names no header of its own.
const char* const default_explanation_header = "Ima li obqsneniq";
// First entry of the picture flag list when the store names no header of its own.
const char* const default_picture_header = "Utochnenie dali ima grafika - 30 br";
// Items 1 to 30 always have an explanation list and a picture slot.
constexpr std::size_t least_items = 30;

// A byte below 0x20, or 0x7F, counts as a control character; with line_ends_allowed, newline,
// carriage return and tab do not. Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so
// letters outside ASCII never match.
bool has_control(std::string_view text, bool line_ends_allowed) {
    return std::any_of(text.begin(), text.end(), [&](char c) {
        const auto u = static_cast<unsigned char>(c);
        if (line_ends_allowed && (c == '\n' || c == '\r' || c == '\t'))
            return false;
        return u < 0x20 || u == 0x7F;
    });
}

// Empty text, or text made only of spaces and tabs, is blank: "  \t" is blank, " a" is not, and a
// lone newline is not blank either.
bool is_blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Holds the test by value, so finish can move it into the result. m_file is a reference, so the
// file name must outlive the Builder; finish moves members out, so each Builder builds once.
class Builder {
public:
    Builder(AuthoredTest test, const std::string& file, const FileAccess& files,
            const PictureDecoder& decoder)
        : m_test(std::move(test)), m_file(file), m_files(files), m_decoder(decoder) {}

    // Pictures are read only when every check has passed, so a test with text errors causes no
    // file reads. Errors from loading pictures still make finish return no content.
    LoadResult build() {
        check_counts();
        check_texts();
        check_repeats();
        if (!m_errors.empty())
            return finish();
        lay_out();
        load_pictures();
        return finish();
    }

private:
    // Every error carries the Builder's file name; finish sorts all errors, so the order of the
    // checks need not follow the file.
    void error(SourcePosition where, std::string message) {
        m_errors.push_back({m_file, where, std::move(message)});
    }

    void check_counts() {
        const std::size_t left = m_test.pairs.size() + m_test.left_only.size();
        const std::size_t right = m_test.pairs.size() + m_test.right_only.size();
        const auto most = static_cast<std::size_t>(limits::phrases_per_side);
        if (m_test.pairs.empty())
            error({1, 1}, "Тестът няма нито една двойка. Добавете поне една: ред [[pair]], а "
                          "под него left = \"...\" и right = \"...\".");
        if (left > most)
            error({1, 1}, "Лявата страна има " + std::to_string(left) + " фрази, а най-много са " +
                              std::to_string(most) + ". Разделете теста на няколко.");
        if (right > most)
            error({1, 1}, "Дясната страна има " + std::to_string(right) +
                              " фрази, а най-много са " + std::to_string(most) +
                              ". Разделете теста на няколко.");
        // Only the longest of the four store lists is compared with the limit; an absent flag list
        // counts as 0.
        const AuthoredStore& s = m_test.store;
        const std::size_t stored =
            std::max({s.explanation_flags ? s.explanation_flags->size() : 0,
                      s.picture_flags ? s.picture_flags->size() : 0,
                      s.explanations_after_pairs.size(), s.pictures_after_pairs.size()});
        if (stored > limits::stored_entries)
            error(s.where, "Списък в [store] има " + std::to_string(stored) +
                               " елемента, а най-много са " +
                               std::to_string(limits::stored_entries) + ". Съкратете го.");
    }

    // A phrase: not empty, within the limit, on one line.
    void check_phrase(const std::string& text, SourcePosition where, const std::string& what) {
        // A blank phrase gets only the error for being empty, not a second one from the text
        // checks.
        if (is_blank(text)) {
            error(where, what + " е празна. Напишете текста ѝ.");
            return;
        }
        check_text(text, where, what, limits::phrase_characters, false);
    }

    // Invalid UTF-8 ends the check, because code points cannot be counted in broken text. A text
    // that is both too long and holds a control character gets both errors.
    void check_text(const std::string& text, SourcePosition where, const std::string& what,
                    std::size_t most, bool line_ends_allowed) {
        if (const auto bad = first_invalid_utf8(text)) {
            error(where, what + " не е текст в UTF-8. Запишете файла в UTF-8.");
            return;
        }
        if (code_points(text) > most)
            error(where, what + " има " + std::to_string(code_points(text)) +
                             " знака, а най-много са " + std::to_string(most) + ". Съкратете я.");
        if (has_control(text, line_ends_allowed))
            error(where, what + " съдържа управляващ знак" +
                             (line_ends_allowed ? "" : " или нов ред") +
                             ". Махнете го; всеки ред на обяснение е отделен текст в списъка.");
    }

    // Title and instruction have no place of their own and are reported at 1:1; only the
    // instruction may hold line ends and tabs. Pairs are numbered from 1 in the messages, in their
    // order in the test.
    void check_texts() {
        check_text(m_test.title, {1, 1}, "Заглавието", limits::line_characters, false);
        check_text(m_test.instruction, {1, 1}, "Указанието", limits::instruction_characters, true);
        for (std::size_t k = 0; k < m_test.pairs.size(); ++k) {
            const AuthoredPair& pair = m_test.pairs[k];
            const std::string n = std::to_string(k + 1);
            check_phrase(pair.left, pair.where, "Лявата фраза на двойка №" + n);
            check_phrase(pair.right, pair.where, "Дясната фраза на двойка №" + n);
            check_lines(pair.explanation, pair.where, "Обяснението на двойка №" + n);
        }
        for (const auto& phrase : m_test.left_only)
            check_phrase(phrase.text, phrase.where, "Лявата фраза без двойка");
        for (const auto& phrase : m_test.right_only)
            check_phrase(phrase.text, phrase.where, "Дясната фраза без двойка");
        const AuthoredStore& s = m_test.store;
        for (const auto& lines : s.explanations_after_pairs)
            check_lines(lines, s.where, "Обяснение в [store]");
        // The braced list gives one pointer per flag list, null where that list is absent, so both
        // lists share one loop.
        for (const auto* flags : {s.explanation_flags ? &*s.explanation_flags : nullptr,
                                  s.picture_flags ? &*s.picture_flags : nullptr})
            if (flags != nullptr)
                for (const auto& flag : *flags)
                    check_text(flag, s.where, "Отметка в [store]", limits::line_characters, false);
        // Each header is optional; only the ones present are checked.
        for (const auto* header : {&s.address, &s.explanation_header, &s.picture_header})
            if (*header)
                check_text(**header, s.where, "Текст в [store]", limits::line_characters, false);
    }

    // Too many lines is reported once, yet every line is still checked against the single-line
    // limit, with no line ends allowed.
    void check_lines(const std::vector<std::string>& lines, SourcePosition where,
                     const std::string& what) {
        if (lines.size() > limits::explanation_lines)
            error(where, what + " има " + std::to_string(lines.size()) + " реда, а най-много са " +
                             std::to_string(limits::explanation_lines) + ". Съкратете го.");
        for (const auto& line : lines)
            check_text(line, where, what, limits::line_characters, false);
    }

    // Left phrases must differ: the learner could not tell which is asked.
    // A right phrase without partner must differ from every other right
    // phrase: reading like an answer, it would be that answer offered once
    // more, for no left phrase.
    void check_repeats() {
        // The map keeps string_views into m_test's own strings, which live as long as the Builder.
        // Pairs go in before left_only, so a repeat is reported at its later place and names the
        // line of the first.
        std::unordered_map<std::string_view, SourcePosition> left;
        auto add_left = [&](const std::string& text, SourcePosition where) {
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

        // Right phrases of pairs may repeat each other, one answer to several left phrases;
        // emplace keeps the first of them. Only a right_only phrase equal to any earlier right
        // phrase, paired or not, is an error.
        std::unordered_map<std::string_view, SourcePosition> right;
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

    // Each side lists the phrases of the pairs in order, then its unpaired ones, so for k up to
    // the pair count, item k on the left and on the right is pair k; pair_count records where that
    // ends.
    void lay_out() {
        const AuthoredTest& t = m_test;
        const AuthoredStore& s = t.store;
        std::vector<std::string> left, right;
        left.reserve(t.pairs.size() + t.left_only.size());
        right.reserve(t.pairs.size() + t.right_only.size());
        for (const auto& pair : t.pairs) {
            left.push_back(pair.left);
            right.push_back(pair.right);
        }
        for (const auto& phrase : t.left_only)
            left.push_back(phrase.text);
        for (const auto& phrase : t.right_only)
            right.push_back(phrase.text);
        const std::size_t pairs = t.pairs.size();
        const std::size_t left_count = left.size();

        TestContent& c = m_content;
        c.Danni[0] = TextList(std::move(left));
        c.Danni[1] = TextList(std::move(right));
        c.Danni[2] = TextList();
        const AuthoredLayout& l = t.layout;
        // Danni[3] holds the title followed by the five layout numbers written as decimal text.
        c.Danni[3] = TextList({t.title, decimal(l.window_width), decimal(l.left_list_left),
                               decimal(l.left_list_width), decimal(l.right_list_left),
                               decimal(l.right_list_width)});
        c.Ukazanie = t.instruction;
        c.address = s.address.value_or("");
        c.pair_count = static_cast<int>(pairs);

        // One list and one slot per item: items 1 to 30 at least, every left
        // phrase, and every item the store has lines or a picture for.
        const std::size_t items =
            std::max({least_items, left_count, pairs + s.explanations_after_pairs.size(),
                      pairs + s.pictures_after_pairs.size()});

        // Otgowor and Graphika get items + 1 entries: the items are indexed from 1, and index 0 of
        // Otgowor holds the flag list. For example, with 5 pairs, 2 left_only and 3 explanations
        // after the pairs, items is max(30, 7, 8, 5) = 30; with 40 left phrases it would be 40.
        c.Otgowor.assign(items + 1, TextList());
        // The flag list starts with the header. Without stored flags, the loop appends one flag
        // per item, "1" only where the item has a non-empty explanation; stored flags are instead
        // appended as they are, after the loop.
        std::vector<std::string> explanation_flags{
            s.explanation_header.value_or(default_explanation_header)};
        // Item k takes pair k's explanation while k is at most the pair count, then the store's
        // lists in order: with 4 pairs, item 6 takes explanations_after_pairs[1]. Items past both
        // keep an empty list.
        for (std::size_t k = 1; k <= items; ++k) {
            const std::vector<std::string>* lines = nullptr;
            if (k <= pairs)
                lines = &t.pairs[k - 1].explanation;
            else if (k - pairs <= s.explanations_after_pairs.size())
                lines = &s.explanations_after_pairs[k - pairs - 1];
            if (lines != nullptr)
                c.Otgowor[k] = TextList(*lines);
            if (!s.explanation_flags)
                explanation_flags.push_back(lines != nullptr && !lines->empty() ? "1" : "0");
        }
        if (s.explanation_flags)
            explanation_flags.insert(explanation_flags.end(), s.explanation_flags->begin(),
                                     s.explanation_flags->end());
        c.Otgowor[0] = TextList(std::move(explanation_flags));

        // For each item, m_picture_names records a pointer to its picture name in m_test and the
        // place for errors: picture_where for a pair, the store's place for a stored picture.
        // Items with neither keep a null pointer, which load_pictures skips.
        c.Graphika.assign(items + 1, PictureSlot{});
        m_picture_names.assign(items + 1, {});
        for (std::size_t k = 1; k <= items; ++k) {
            if (k <= pairs)
                m_picture_names[k] = {&t.pairs[k - 1].picture, t.pairs[k - 1].picture_where};
            else if (k - pairs <= s.pictures_after_pairs.size())
                m_picture_names[k] = {&s.pictures_after_pairs[k - pairs - 1], s.where};
        }
    }

    // A picture's name: relative to the test's folder and staying inside it.
    // Gives the path with '/' between its parts, or nothing after an error.
    std::optional<std::string> picture_path(const std::string& name, SourcePosition where) {
        // Backslashes become slashes first, so "a\b.png" and "a/b.png" name the same file. A
        // leading '/' or any ':' marks the path as absolute. load_pictures calls this only with a
        // non-empty name, which front() needs.
        std::string path = name;
        std::replace(path.begin(), path.end(), '\\', '/');
        const bool absolute = path.front() == '/' || path.find(':') != std::string::npos;
        if (absolute) {
            error(where, "Пътят до картината „" + name +
                             "“ е абсолютен. Сложете картината в папката на теста (или в "
                             "папка под нея) и напишете пътя спрямо теста, например "
                             "picture = \"картини/връх.png\".");
            return std::nullopt;
        }
        std::string clean;
        std::size_t start = 0;
        // Splits at each '/', drops empty and "." parts and rejects any "..": "./pics//a.png"
        // becomes "pics/a.png". The loop runs while start is at most the size, so the last part is
        // seen too; a trailing slash adds one empty part.
        while (start <= path.size()) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string part = path.substr(start, end - start);
            if (part == "..") {
                error(where, "Пътят до картината „" + name +
                                 "“ излиза от папката на теста. Сложете картината в папката "
                                 "на теста или в папка под нея.");
                return std::nullopt;
            }
            if (!part.empty() && part != ".")
                clean += (clean.empty() ? "" : "/") + part;
            start = end + 1;
        }
        // A name made only of slashes and dots leaves nothing, and is rejected like one with a
        // control character.
        if (clean.empty() || has_control(clean, false)) {
            error(where, "Пътят до картината „" + name +
                             "“ не е име на файл. Напишете името на файла с картината.");
            return std::nullopt;
        }
        return clean;
    }

    void load_pictures() {
        // Pictures are cached by cleaned path, so one used by several items is read, decoded and
        // counted against the test's pixel total once. A failed picture is not cached: its item's
        // slot stays empty, and a later item naming it tries again and adds another error.
        std::map<std::string, toolkit::Picture> decoded;
        std::int64_t pixels_left = limits::test_picture_pixels;
        const std::size_t items = m_picture_names.size() - 1;
        for (std::size_t k = 1; k <= items; ++k) {
            const auto [name, where] = m_picture_names[k];
            if (name == nullptr || name->empty())
                continue;
            const auto path = picture_path(*name, where);
            if (!path)
                continue;
            toolkit::Picture picture;
            if (const auto it = decoded.find(*path); it != decoded.end()) {
                picture = it->second;
            } else {
                picture = load_picture(*name, *path, where, pixels_left);
                if (!picture)
                    continue;
                decoded.emplace(*path, picture);
            }
            PictureSlot& slot = m_content.Graphika[k];
            slot.picture = picture;
            slot.width = toolkit::pixels_to_twips(picture->width);
            slot.height = toolkit::pixels_to_twips(picture->height);
        }
        // Flags: as stored, or one per item that has a picture.
        std::vector<std::string> flags{
            m_test.store.picture_header.value_or(default_picture_header)};
        // Stored picture flags are used as written; otherwise an item gets "1" only if its picture
        // was loaded.
        if (m_test.store.picture_flags) {
            flags.insert(flags.end(), m_test.store.picture_flags->begin(),
                         m_test.store.picture_flags->end());
        } else {
            for (std::size_t k = 1; k <= items; ++k)
                flags.emplace_back(m_content.Graphika[k].picture ? "1" : "0");
        }
        m_content.Spis_graf = TextList(std::move(flags));
    }

    // Reads the file within the byte limit; each status other than Read adds its own error and
    // returns no picture.
    toolkit::Picture load_picture(const std::string& name, const std::string& path,
                                  SourcePosition where, std::int64_t& pixels_left) {
        const FileAccess::Result file = m_files.read(path, limits::picture_bytes);
        switch (file.status) {
        case FileAccess::Status::Read:
            break;
        case FileAccess::Status::Missing:
            error(where, "Картината „" + name +
                             "“ липсва. Сложете файла до теста или поправете името му "
                             "(главните и малките букви имат значение).");
            return nullptr;
        case FileAccess::Status::TooLarge:
            error(where, "Картината „" + name + "“ е по-голяма от " +
                             std::to_string(limits::picture_bytes / (1024 * 1024)) +
                             " MiB. Запишете я по-малка.");
            return nullptr;
        case FileAccess::Status::Outside:
            error(where, "Картината „" + name +
                             "“ е връзка към файл извън папката на теста. Копирайте самата "
                             "картина в папката на теста.");
            return nullptr;
        case FileAccess::Status::Unreadable:
            error(where, "Картината „" + name +
                             "“ не може да се прочете. Проверете правата "
                             "за достъп до файла.");
            return nullptr;
        }
        // The decoder gets the lower of the per-picture limit and what remains of the test's
        // total: if 1,000 pixels remain and the per-picture limit is higher, most is 1,000.
        const std::int64_t most = std::min(limits::picture_pixels, pixels_left);
        const PictureDecoder::Result r = m_decoder.decode(file.bytes, most);
        switch (r.outcome) {
        case PictureDecoder::Outcome::Decoded:
            // A Decoded result is accepted only if it has a picture with positive sizes, no more
            // than most pixels and exactly width × height of them; anything else falls through to
            // the damaged-picture error. Only accepted pictures reduce pixels_left.
            if (r.picture && r.picture->width > 0 && r.picture->height > 0 &&
                static_cast<std::int64_t>(r.picture->width) * r.picture->height <= most &&
                r.picture->pixels.size() == static_cast<std::size_t>(r.picture->width) *
                                                static_cast<std::size_t>(r.picture->height)) {
                pixels_left -= static_cast<std::int64_t>(r.picture->width) * r.picture->height;
                return r.picture;
            }
            break;
        case PictureDecoder::Outcome::NotAPicture:
            error(where, "„" + name +
                             "“ не е картина в PNG, JPEG, BMP или GIF. Запишете я "
                             "в един от тези формати.");
            return nullptr;
        case PictureDecoder::Outcome::TooManyPixels:
            // The message names the test-wide total when that total was the tighter limit, which
            // is when most is below the per-picture limit.
            error(where, "Картината „" + name + "“ е " + std::to_string(r.width) + " × " +
                             std::to_string(r.height) + " точки, а " +
                             (most < limits::picture_pixels
                                  ? "всички картини на теста заедно може да имат най-много " +
                                        std::to_string(limits::test_picture_pixels) + " точки"
                                  : "една картина може да има най-много " +
                                        std::to_string(limits::picture_pixels) + " точки") +
                             ". Намалете размера ѝ.");
            return nullptr;
        case PictureDecoder::Outcome::Damaged:
            break;
        }
        error(where, "Картината „" + name +
                         "“ е повредена и не може да се покаже. Запишете "
                         "я отново с програма за картини.");
        return nullptr;
    }

    // stable_sort by line, then column keeps errors at the same place in the order they were
    // added, such as the whole-test errors at 1:1.
    LoadResult finish() {
        if (!m_errors.empty()) {
            std::stable_sort(m_errors.begin(), m_errors.end(),
                             [](const LoadError& a, const LoadError& b) {
                                 return std::pair(a.where.line, a.where.column) <
                                        std::pair(b.where.line, b.where.column);
                             });
            return {std::nullopt, std::nullopt, std::move(m_errors)};
        }
        // m_test is moved out on the next line; clearing these pointers first leaves none pointing
        // into it.
        m_picture_names.clear(); // they point into m_test
        return {std::move(m_content), std::move(m_test), {}};
    }

    // One item's picture name, pointing into m_test, and the place where its errors are reported.
    struct PictureName {
        const std::string* name = nullptr;
        SourcePosition where;
    };

    AuthoredTest m_test;
    const std::string& m_file;
    const FileAccess& m_files;
    const PictureDecoder& m_decoder;
    TestContent m_content;
    std::vector<PictureName> m_picture_names;
    std::vector<LoadError> m_errors;
};

} // namespace

// Every kind of test file ends here, so all of them get the same checks, layout and picture
// loading.
LoadResult make_test_content(AuthoredTest test, const std::string& file_name,
                             const FileAccess& files, const PictureDecoder& decoder) {
    return Builder(std::move(test), file_name, files, decoder).build();
}

// When read_kiv_file gives no test, its errors are returned without running the checks or loading
// pictures.
LoadResult load_kiv_test(std::string_view bytes, const std::string& file_name,
                         const FileAccess& files, const PictureDecoder& decoder) {
    ReadResult read = read_kiv_file(bytes, file_name);
    if (!read.test)
        return {std::nullopt, std::nullopt, std::move(read.errors)};
    return make_test_content(std::move(*read.test), file_name, files, decoder);
}

// Reads the file at path as a KIV file.
LoadResult load_test_file(const std::string& path, const PictureDecoder& decoder) {
    return load_test_file_with(
        path,
        [](const std::string& name, std::string_view bytes) { return read_kiv_file(bytes, name); },
        decoder);
}

// The path, as given, is the file name in every message. Each failing step returns a single error
// with no place; the error_code overloads report failures through ec instead of throwing.
LoadResult load_test_file_with(const std::string& path, const BytesReader& read,
                               const PictureDecoder& decoder) {
    namespace fs = std::filesystem;
    const std::string& name = path;
    const fs::path file = path_from_utf8(path);
    std::error_code ec;
    auto fail = [&](std::string message) {
        return LoadResult{std::nullopt, std::nullopt, {{name, {}, std::move(message)}}};
    };
    if (!fs::exists(file, ec))
        return fail("Няма такъв файл. Проверете името и папката.");
    if (!fs::is_regular_file(file, ec))
        return fail("Това не е файл с тест. Посочете файл, например capitals.toml.");
    const auto size = fs::file_size(file, ec);
    if (ec)
        return fail("Файлът не може да се прочете. Проверете правата за достъп до него.");
    // The size is checked before the buffer is made, so the buffer never exceeds the file limit.
    if (size > limits::file_bytes)
        return fail("Файлът е " + std::to_string(size) + " байта, а най-много са " +
                    std::to_string(limits::file_bytes) + ". Разделете теста на няколко файла.");
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A short read, such as from a file that shrank after its size was taken, is reported as
    // unreadable.
    if (!in || in.gcount() != static_cast<std::streamsize>(size))
        return fail("Файлът не може да се прочете. Проверете правата за достъп до него.");
    // A bare name such as "capitals.toml" has an empty parent, so its pictures are looked for in
    // the current folder.
    fs::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    ReadResult test = read(name, bytes);
    if (!test.test)
        return {std::nullopt, std::nullopt, std::move(test.errors)};
    // The FolderAccess temporary lives until make_test_content returns, which covers every picture
    // read.
    return make_test_content(std::move(*test.test), name, FolderAccess(folder), decoder);
}

// A failed load gives each error on its own line with exit code 1; a loaded test gives one summary
// line with exit code 0.
CheckReport check_report(const std::string& file_name, const LoadResult& result) {
    if (!result.content) {
        std::string text;
        for (const auto& e : result.errors)
            text += describe(e) + "\n";
        return {text, 1};
    }
    const TestContent& c = *result.content;
    const int pairs = c.correct_combinations();
    int explanations = 0;
    // An item counts as explained when its flag in Otgowor[0] (index k, after the header at 0)
    // reads as a number above zero and its list is not empty; a picture counts when its flag is
    // nonzero and its slot holds a picture.
    for (int k = 1; k < static_cast<int>(c.Otgowor.size()); ++k)
        if (read_number(c.Otgowor[0].text(k)) > 0 &&
            c.Otgowor[static_cast<std::size_t>(k)].count() > 0)
            ++explanations;
    int pictures = 0;
    for (int k = 1; k < static_cast<int>(c.Graphika.size()); ++k)
        if (read_number(c.Spis_graf.text(k)) != 0 &&
            c.Graphika[static_cast<std::size_t>(k)].picture)
            ++pictures;
    // The unpaired counts are each side's length minus pairs: 12 left, 10 right and 10 pairs give
    // 2 on the left and 0 on the right.
    const std::string text = file_name + ": наред: " + std::to_string(pairs) + " двойки, " +
                             "фрази без двойка: " + std::to_string(c.Danni[0].count() - pairs) +
                             " вляво и " + std::to_string(c.Danni[1].count() - pairs) +
                             " вдясно, обяснения: " + std::to_string(explanations) +
                             ", картини: " + std::to_string(pictures) + "\n";
    return {text, 0};
}

// Loads the file as a KIV file and reports on it in one step.
CheckReport check_test_file(const std::string& path, const PictureDecoder& decoder) {
    return check_report(path, load_test_file(path, decoder));
}

} // namespace kiv::content::files
