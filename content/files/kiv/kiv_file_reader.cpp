// Kiv's test file, read with toml++ into an AuthoredTest: which keys exist,
// of which type, and where; what the values mean is checked afterwards, for
// every kind of file alike (test_loader.cpp).
#include "content/files/import_text.h"
#include "content/files/kiv/kiv_file.h"
#include "content/files/kiv/toml_mistakes.h"
#include "content/files/kiv/toml_nesting.h"
#include "content/files/limits.h"
#include "content/files/text_checks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <toml++/toml.h>

namespace kiv::content::files {
namespace {

// The only keys allowed at the top of the file; known_keys reports any other top-level key as
// unknown and may suggest the closest of these names.
constexpr std::array root_keys{"title",      "instruction", "layout", "pair",   "left_only",
                               "right_only", "order",       "store",  "results"};
// The order of these names matters: layout() pairs index i of this array with index i of its
// fields array, so a key added here needs a field at the same place there.
constexpr std::array layout_keys{"window_width", "left_list_left", "left_list_width",
                                 "right_list_left", "right_list_width"};
constexpr std::array pair_keys{"left", "right", "explanation", "picture"};
constexpr std::array results_keys{"folder", "pass_percent", "ask"};
constexpr std::array order_keys{"left", "right"};
// The values of left and right in [order], in the order of PhraseOrder.
constexpr std::array order_names{"alphabet", "numbers", "as-written"};
// Keys of [store]; each one is read by store() either as optional text or as a list of texts.
constexpr std::array store_keys{
    "address",        "explanation_header", "explanation_flags",   "explanations_after_pairs",
    "picture_header", "picture_flags",      "pictures_after_pairs"};

// Only the start of a toml++ region is kept, so every error points at where a key, value or table
// begins.
SourcePosition position_of(const toml::source_region& region) {
    return {static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

// Walks the parsed table one section at a time and keeps collecting errors, so that a single read
// can report every mistake it finds rather than only the first one.
class Reader {
public:
    // The file name is handed to the error list, since the file name is used only in the errors.
    explicit Reader(const std::string& file) : errors(file) {}

    // Every error found while reading is added here; read_kiv_file takes the list out with take().
    ErrorList errors;
    // The pairs could not be read at all: checking the rest of the test
    // would only say that it has none.
    bool unreadable_pairs = false;

    // Both overloads end here; the node overload uses the start of the node's source region as the
    // place.
    void error(SourcePosition where, std::string message) { errors.add(where, std::move(message)); }
    void error(const toml::node& node, std::string message) {
        error(position_of(node.source()), std::move(message));
    }

    // Every key of the table must be one of names. A misspelt key that names
    // a missing one is reported once, as misspelt.
    template <typename Names>
    void known_keys(const toml::table& table, const Names& names, const std::string& where) {
        // Guesses are reset for each table, so guessed() only knows the misspellings of the table
        // checked last; callers must read a table's keys after its own known_keys call and before
        // the next one.
        m_guessed.clear();
        for (auto&& [key, value] : table) {
            // A key that is one of the allowed names passes; any other key produces exactly one
            // error.
            if (std::find(names.begin(), names.end(), key.str()) != names.end())
                continue;
            std::string message = "Непознат ключ „" + std::string(key.str()) + "“" + where + ".";
            // When closest_name finds a likely intended name, the suggestion is remembered with
            // the misspelt key's place, so that text() stays quiet about the suggested key being
            // missing.
            if (const auto guess = closest_name(key.str(), names)) {
                message += " Може би имате предвид „" + *guess + "“?";
                m_guessed.push_back({*guess, position_of(key.source())});
            } else
                message += " Позволени са: " + joined(names) + ".";
            message += " Поправете името или махнете реда.";
            error(position_of(key.source()), std::move(message));
        }
    }

    // A text value; a missing key is an error when required.
    std::optional<std::string> text(const toml::table& table, std::string_view key, bool required,
                                    SourcePosition table_where, const std::string& where) {
        // A missing key is not an error for an optional key, and not for a required one that a
        // misspelt key already points to, which avoids a second error for the same mistake.
        const toml::node* node = table.get(key);
        if (node == nullptr) {
            // The missing-key error is placed at the start of the table that lacks the key,
            // because the key itself has no place in the file.
            if (required && !guessed(key))
                error(table_where, "Липсва ключът „" + std::string(key) + "“" + where +
                                       ". Добавете ред " + std::string(key) + " = \"...\".");
            return std::nullopt;
        }
        // Only a TOML string is accepted; a number or an array under a text key gives an error and
        // no value.
        if (const auto* s = node->as_string())
            return s->get();
        error(*node, "„" + std::string(key) + "“" + where + " трябва да е текст в кавички, " +
                         "например " + std::string(key) + " = \"...\".");
        return std::nullopt;
    }

    // A list of texts; each entry's place is kept for later errors.
    std::optional<std::vector<std::string>> texts(const toml::node& node, std::string_view key,
                                                  const std::string& where) {
        // Every entry is checked, so each bad entry is reported separately; if even one entry is
        // not a string, the whole list comes back empty-handed as nullopt and none of its texts
        // are kept.
        const auto* array = node.as_array();
        if (array == nullptr) {
            error(node, "„" + std::string(key) + "“" + where +
                            " трябва да е списък от текстове в квадратни скоби, например " +
                            std::string(key) + " = [\"...\", \"...\"].");
            return std::nullopt;
        }
        std::vector<std::string> out;
        out.reserve(array->size());
        bool ok = true;
        for (const toml::node& entry : *array) {
            if (const auto* s = entry.as_string()) {
                out.push_back(s->get());
            } else {
                error(entry, "Всеки елемент на „" + std::string(key) + "“" + where +
                                 " трябва да е текст в кавички.");
                ok = false;
            }
        }
        // Returning nullopt leaves the caller's field untouched, so it keeps its default or stays
        // unset.
        if (!ok)
            return std::nullopt;
        return out;
    }

    // Reads left_only or right_only. A missing key gives an empty list without an error. Unlike
    // texts(), each entry that is a string is kept along with its place, and only the bad entries
    // are skipped.
    std::vector<AuthoredPhrase> phrases(const toml::table& root, std::string_view key) {
        std::vector<AuthoredPhrase> out;
        const toml::node* node = root.get(key);
        if (node == nullptr)
            return out;
        const auto* array = node->as_array();
        if (array == nullptr) {
            error(*node, "„" + std::string(key) +
                             "“ трябва да е списък от фрази в квадратни скоби, например " +
                             std::string(key) + " = [\"...\", \"...\"].");
            return out;
        }
        for (const toml::node& entry : *array) {
            if (const auto* s = entry.as_string())
                out.push_back({s->get(), position_of(entry.source())});
            else
                error(entry,
                      "Всеки елемент на „" + std::string(key) + "“ трябва да е фраза в кавички.");
        }
        return out;
    }

    // Each layout value is optional; a value that is missing or wrong leaves the matching default
    // field in AuthoredLayout unchanged.
    void layout(const toml::table& root, AuthoredLayout& layout) {
        const toml::node* node = root.get("layout");
        if (node == nullptr)
            return;
        const auto* table = node->as_table();
        if (table == nullptr) {
            error(*node, "„layout“ трябва да е таблица: ред [layout], а под него ключовете "
                         "window_width, left_list_left и т.н. с цели числа.");
            return;
        }
        known_keys(*table, layout_keys, " в [layout]");
        // These pointers run parallel to layout_keys, so the value for layout_keys[i] is written
        // through fields[i].
        int* const fields[] = {&layout.window_width, &layout.left_list_left,
                               &layout.left_list_width, &layout.right_list_left,
                               &layout.right_list_width};
        for (std::size_t i = 0; i < layout_keys.size(); ++i) {
            const toml::node* value = table->get(layout_keys[i]);
            if (value == nullptr)
                continue;
            const auto* number = value->as_integer();
            // The value must be an integer from 0 to limits::layout_twips; anything else is
            // reported and skipped, so the usual value still applies.
            if (number == nullptr || number->get() < 0 || number->get() > limits::layout_twips) {
                error(*value,
                      "„" + std::string(layout_keys[i]) +
                          "“ в [layout] трябва да е цяло число от 0 до " +
                          std::to_string(limits::layout_twips) +
                          " (туипове: 1440 са един инч, 15 са една точка на екрана). Поправете "
                          "стойността или махнете реда, за да важи обичайната.");
                continue;
            }
            *fields[i] = static_cast<int>(number->get());
        }
    }

    // [order]: left and right, each one of order_names.
    void order(const toml::table& root, std::array<PhraseOrder, 2>& out) {
        const toml::node* node = root.get("order");
        if (node == nullptr)
            return;
        const auto* table = node->as_table();
        const std::string values = "\"alphabet\" (по азбучен ред), \"numbers\" (числата по "
                                   "големина: 1, 2, 10) или \"as-written\" (както са във файла)";
        if (table == nullptr) {
            error(*node, "„order“ трябва да е таблица. Напишете ред [order], а под него left = "
                         "и right = със стойност " +
                             values + ".");
            return;
        }
        known_keys(*table, order_keys, " в [order]");
        // side 0 is left and side 1 is right, matching out[0] and out[1].
        for (std::size_t side = 0; side < order_keys.size(); ++side) {
            const toml::node* value = table->get(order_keys[side]);
            if (value == nullptr)
                continue;
            const auto* name = value->as_string();
            // A value that is not a string is treated like a name that was not found, but it gets
            // no guess.
            const auto found = name == nullptr
                                   ? order_names.end()
                                   : std::find(order_names.begin(), order_names.end(), name->get());
            if (found != order_names.end()) {
                // The index of the name within order_names becomes the enum value; for example
                // "numbers" at index 1 becomes PhraseOrder value 1, which holds only while the
                // enum keeps the order of order_names.
                out[side] = static_cast<PhraseOrder>(found - order_names.begin());
                continue;
            }
            std::string message =
                "„" + std::string(order_keys[side]) + "“ в [order] трябва да е " + values + ".";
            if (name != nullptr) {
                if (const auto guess = closest_name(name->get(), order_names))
                    message += " Може би имате предвид \"" + *guess + "\"?";
            }
            error(*value, message + " Поправете стойността или махнете реда, за да важи "
                                    "азбучният ред.");
        }
    }

    // Reads every [[pair]] table in file order, keeping the places that later checks of the
    // meaning need for their errors.
    void pairs(const toml::table& root, std::vector<AuthoredPair>& out) {
        const toml::node* node = root.get("pair");
        if (node == nullptr)
            return;
        const auto* array = node->as_array();
        // A pair key that is not an array of tables makes all pairs unreadable. unreadable_pairs
        // then stops read_kiv_file from returning a partial test.
        if (array == nullptr || !array->is_array_of_tables()) {
            unreadable_pairs = true;
            error(*node, "Двойките се пишат като таблици [[pair]], всяка с left = \"...\" и "
                         "right = \"...\" на следващите редове.");
            return;
        }
        // Too many pairs is also treated as unreadable, so no pairs are read and the file's other
        // sections are not reported as if the test had none.
        if (array->size() > static_cast<std::size_t>(limits::phrases_per_side)) {
            unreadable_pairs = true;
            error(*node, "Тестът има " + std::to_string(array->size()) +
                             " двойки, а най-много са " + std::to_string(limits::phrases_per_side) +
                             ". Разделете го на няколко теста.");
            return;
        }
        out.reserve(array->size());
        // Pairs are numbered from 1 in their messages, in the order the tables appear in the file.
        int number = 0;
        for (const toml::node& entry : *array) {
            ++number;
            // is_array_of_tables above ensures every entry is a table, which is why the result of
            // as_table is dereferenced without a check.
            const toml::table& table = *entry.as_table();
            const std::string where = " в двойка №" + std::to_string(number);
            // known_keys comes before the guessed() and text() calls below, so a misspelt left or
            // right in this table is reported only once.
            known_keys(table, pair_keys, where);
            AuthoredPair pair;
            pair.where = position_of(table.source());
            // The picture place falls back to the pair's table when there is no picture key, so a
            // later picture error still points somewhere in this pair.
            pair.picture_where = pair.where;
            // A phrase's place; for one missing under a misspelt key, the
            // misspelt key's, where its error is told.
            if (const toml::node* left = table.get("left"))
                pair.left_where = position_of(left->source());
            else if (const auto misspelt = guessed("left"))
                pair.left_where = *misspelt;
            if (const toml::node* right = table.get("right"))
                pair.right_where = position_of(right->source());
            else if (const auto misspelt = guessed("right"))
                pair.right_where = *misspelt;
            // Both phrases are required; a missing or non-text phrase leaves that side empty and
            // adds an error.
            if (auto left = text(table, "left", true, pair.where, where))
                pair.left = std::move(*left);
            if (auto right = text(table, "right", true, pair.where, where))
                pair.right = std::move(*right);
            // explanation is optional, and a list with a non-text entry is dropped as a whole.
            if (const toml::node* lines = table.get("explanation")) {
                if (auto list = texts(*lines, "explanation", where))
                    pair.explanation = std::move(*list);
            }
            if (const toml::node* picture = table.get("picture"))
                pair.picture_where = position_of(picture->source());
            if (auto picture = text(table, "picture", false, pair.where, where))
                pair.picture = std::move(*picture);
            out.push_back(std::move(pair));
        }
    }

    // Each key of [store] is optional. Texts and flag lists that fail to read stay unset, while
    // the lists after pairs stay empty.
    void store(const toml::table& root, AuthoredStore& store) {
        const toml::node* node = root.get("store");
        if (node == nullptr)
            return;
        const auto* table = node->as_table();
        if (table == nullptr) {
            error(*node, "„store“ трябва да е таблица: ред [store] и ключовете под него.");
            return;
        }
        const std::string where = " в [store]";
        known_keys(*table, store_keys, where);
        store.where = position_of(table->source());
        store.address = text(*table, "address", false, store.where, where);
        store.explanation_header = text(*table, "explanation_header", false, store.where, where);
        store.picture_header = text(*table, "picture_header", false, store.where, where);
        // Assigning the result of texts() directly means a bad flag list leaves the optional
        // empty, the same as if the key were absent.
        if (const toml::node* flags = table->get("explanation_flags"))
            store.explanation_flags = texts(*flags, "explanation_flags", where);
        if (const toml::node* flags = table->get("picture_flags"))
            store.picture_flags = texts(*flags, "picture_flags", where);
        if (const toml::node* pictures = table->get("pictures_after_pairs")) {
            if (auto list = texts(*pictures, "pictures_after_pairs", where))
                store.pictures_after_pairs = std::move(*list);
        }
        // This is a list of lists: each inner list is read by texts(), and an inner list that
        // fails is left out rather than stored as empty.
        if (const toml::node* lists = table->get("explanations_after_pairs")) {
            const auto* array = lists->as_array();
            if (array == nullptr) {
                error(*lists, "„explanations_after_pairs“ в [store] трябва да е списък от "
                              "списъци с редове, например [[\"ред\"], [\"ред\", \"ред\"]].");
                return;
            }
            for (const toml::node& entry : *array) {
                if (auto list = texts(entry, "explanations_after_pairs", where))
                    store.explanations_after_pairs.push_back(std::move(*list));
            }
        }
    }

    // out is set only when a [results] table exists, and it is set even when some of its values
    // had errors.
    void results(const toml::table& root, std::optional<AuthoredResults>& out) {
        const toml::node* node = root.get("results");
        if (node == nullptr)
            return;
        const auto* table = node->as_table();
        if (table == nullptr) {
            error(*node, "„results“ трябва да е таблица: ред [results], а под него folder = "
                         "\"папка\". По желание добавете и pass_percent и ask на следващите "
                         "редове.");
            return;
        }
        const std::string where = " в [results]";
        known_keys(*table, results_keys, where);
        AuthoredResults results;
        results.where = position_of(table->source());
        // The folder's place defaults to the table, so the error for a missing folder points at
        // [results].
        results.folder_where = results.where;
        if (const toml::node* folder = table->get("folder"))
            results.folder_where = position_of(folder->source());
        if (auto folder = text(*table, "folder", true, results.where, where)) {
            // An empty folder, or one holding a NUL (which a TOML escape can produce), is
            // rejected, and results.folder keeps its default.
            if (folder->empty() || folder->find('\0') != std::string::npos)
                error(*table->get("folder"),
                      "„folder“ в [results] е празна папка. Напишете папката за резултатите: "
                      "пълен път, път спрямо файла на теста или мрежова папка \\\\сървър\\дял.");
            else
                results.folder = std::move(*folder);
        }
        if (const toml::node* pass = table->get("pass_percent")) {
            const auto* number = pass->as_integer();
            // pass_percent must be an integer from 0 to 100; an invalid value leaves the optional
            // unset.
            if (number == nullptr || number->get() < 0 || number->get() > 100)
                error(*pass, "„pass_percent“ в [results] трябва да е цяло число от 0 до 100: "
                             "процентът верни, от който тестът е издържан. Поправете го или "
                             "махнете реда.");
            else
                results.pass_percent = static_cast<int>(number->get());
        }
        if (const toml::node* ask = table->get("ask"))
            results.ask_class = asked_class(*ask);
        out = std::move(results);
    }

private:
    // ask = ["name"] or ["name", "class"]: the name is always asked.
    bool asked_class(const toml::node& ask) {
        // This hint is appended to every ask error.
        const std::string how = " Пишете ask = [\"name\"] или ask = [\"name\", \"class\"].";
        const auto* array = ask.as_array();
        if (array == nullptr) {
            error(ask, "„ask“ в [results] трябва да е списък от думи в квадратни скоби." + how);
            return false;
        }
        bool name = false;
        bool group = false;
        // Each word may appear only once. The first entry that is not a string, not one of the two
        // words, or a repeat is reported, and reading stops with false; for example, ["name",
        // "name"] fails at the second entry.
        for (const toml::node& entry : *array) {
            const auto* word = entry.as_string();
            if (word != nullptr && word->get() == "name" && !name) {
                name = true;
            } else if (word != nullptr && word->get() == "class" && !group) {
                group = true;
            } else {
                error(entry, "В „ask“ на [results] може да стои само \"name\" (името) и "
                             "\"class\" (класът), всяко по веднъж." +
                                 how);
                return false;
            }
        }
        // A list without "name" is reported but still returns its class flag; for example,
        // ["class"] gives an error and returns true.
        if (!name)
            error(ask, "„ask“ в [results] трябва да съдържа \"name\": името на ученика се пита "
                       "винаги." +
                           how);
        return group;
    }

    // Joins the names with ", "; for example, order_keys gives "left, right", which is used in the
    // message for a key with no close guess.
    template <typename Names> static std::string joined(const Names& names) {
        std::string out;
        for (std::string_view name : names)
            out += (out.empty() ? "" : ", ") + std::string(name);
        return out;
    }

    // A key named by a misspelt one's "did you mean", with where that is.
    std::optional<SourcePosition> guessed(std::string_view key) const {
        // The place returned is the misspelt key's, so a missing phrase can be placed where its
        // error is reported.
        for (const auto& [name, where] : m_guessed)
            if (name == key)
                return where;
        return std::nullopt;
    }

    // Pairs of a suggested key name and the place of the misspelt key that suggested it.
    std::vector<std::pair<std::string, SourcePosition>> m_guessed;
};

// Lines that start with '[' (table headers, and the lines of a list of lists
// written one entry a line), counted before toml++ builds a node for each: a
// test has one a pair and one a stored entry at most, and a file of nothing
// but headers would cost toml++ seconds and hundreds of MiB. The place of the
// first line past the limit, if any.
std::optional<SourcePosition> bracket_line_beyond(std::string_view bytes, std::size_t most) {
    // lines counts bracket lines, while line is the 1-based line number used for the returned
    // place.
    std::size_t lines = 0;
    int line = 1;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t first = start;
        // Leading spaces and tabs are skipped, so an indented header counts too; the column is
        // 1-based from the line start. For example, "  [[pair]]" gives column 3.
        while (first < bytes.size() && (bytes[first] == ' ' || bytes[first] == '\t'))
            ++first;
        // Counting stops at the first line past most; for example, with most = 2, the third
        // bracket line's place is returned. Lines inside multi-line strings are counted too,
        // because no TOML is parsed here.
        if (first < bytes.size() && bytes[first] == '[' && ++lines > most)
            return SourcePosition{line, static_cast<int>(first - start + 1)};
        const std::size_t end = bytes.find('\n', first);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
        ++line;
    }
    return std::nullopt;
}

// A table header (not one of GIFT's format markers) or a key with an equals
// sign and the start of a TOML value.
bool looks_like_toml(std::string_view line) {
    // A header line is accepted only if it is not one of GIFT's format markers.
    if (line.substr(0, 1) == "[") {
        for (const std::string_view marker : {"[html]", "[moodle]", "[plain]", "[markdown]"}) {
            if (line.substr(0, marker.size()) == marker) {
                return false;
            }
        }
        // After the first ']' an optional second ']' is allowed, so both "[layout]" and "[[pair]]"
        // pass, as long as nothing but a comment follows.
        const auto close = line.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        std::string_view rest = line.substr(close + 1);
        if (rest.substr(0, 1) == "]") {
            rest.remove_prefix(1);
        }
        rest = trim(rest);
        return rest.empty() || rest.front() == '#';
    }
    std::size_t i = 0;
    // The key runs over bare-key characters and dots; for example, "title = \"x\"" stops at the
    // space after "title", giving i = 5.
    while (i < line.size() && (is_bare_key_char(line[i]) || line[i] == '.')) {
        ++i;
    }
    if (i == 0) {
        return false;
    }
    const std::string_view rest = trim(line.substr(i));
    // The rest needs '=' followed by at least one character, so "a =" is rejected.
    if (rest.size() < 2 || rest.front() != '=') {
        return false;
    }
    // The value must begin the way a TOML value does: a quote, an array, an inline table, a sign,
    // a digit, or the first letter of true, false, inf or nan.
    const char value = trim(rest.substr(1)).empty() ? '\0' : trim(rest.substr(1)).front();
    return value == '"' || value == '\'' || value == '[' || value == '{' || value == '-' ||
           value == '+' || std::isdigit(static_cast<unsigned char>(value)) || value == 't' ||
           value == 'f' || value == 'i' || value == 'n';
}

} // namespace

bool looks_like_kiv_file(std::string_view text) {
    // Only the first line that is not a comment decides the answer; the rest of the text is not
    // looked at.
    return looks_like_toml(first_line(text, "#"));
}

ReadResult read_kiv_file(std::string_view bytes, const std::string& file_name) {
    Reader reader(file_name);
    // These four checks run in this order before toml++ parses anything, and each stops the read
    // with no partial test. The size check comes first, so the later scans never see a file over
    // limits::file_bytes.
    if (bytes.size() > limits::file_bytes) {
        reader.error(SourcePosition{}, "Файлът е " + std::to_string(bytes.size()) +
                                           " байта, а най-много са " +
                                           std::to_string(limits::file_bytes) +
                                           ". Разделете теста на няколко файла.");
        return {std::nullopt, reader.errors.take()};
    }
    // toml++ is given only valid UTF-8, and the error points at the first byte that is not.
    if (const auto bad = first_invalid_utf8(bytes)) {
        reader.error(*bad, "Файлът не е текст в UTF-8. Запишете го отново с кодировка UTF-8 "
                           "(в Notepad: „Запиши като“, „Кодиране: UTF-8“).");
        return {std::nullopt, reader.errors.take()};
    }
    // Nesting that is too deep is rejected before toml++ sees it.
    if (const auto deep = toml_too_deep(bytes)) {
        reader.error(*deep, toml_too_deep_message());
        return {std::nullopt, reader.errors.take()};
    }
    // The pair limit plus the stored-entry limit, with 64 lines to spare for the other headers and
    // for lines of lists.
    constexpr std::size_t most_bracket_lines =
        static_cast<std::size_t>(limits::phrases_per_side) + limits::stored_entries + 64;
    if (const auto beyond = bracket_line_beyond(bytes, most_bracket_lines)) {
        reader.error(*beyond, "Файлът има повече от " + std::to_string(most_bracket_lines) +
                                  " реда, които започват с „[“ (таблици като [[pair]]), а тестът "
                                  "има най-много " +
                                  std::to_string(limits::phrases_per_side) +
                                  " двойки. Махнете излишните таблици или разделете теста на "
                                  "няколко файла.");
        return {std::nullopt, reader.errors.take()};
    }
    toml::parse_result parsed = toml::parse(bytes, std::string_view(file_name));
    if (!parsed) {
        // The parser's words are English and its place may be far from the
        // mistake: the text itself says what went wrong, and where.
        TomlMistake mistake = explain_toml_error(bytes, position_of(parsed.error().source()));
        reader.error(mistake.where, std::move(mistake.message));
        return {std::nullopt, reader.errors.take()};
    }
    const toml::table& root = parsed.table();

    AuthoredTest test;
    // The root keys are checked before title and instruction are read, because the later calls
    // clear the misspelt-key guesses that text() relies on here.
    reader.known_keys(root, root_keys, "");
    // A missing title is reported at the start of the file.
    const SourcePosition top{1, 1};
    if (auto title = reader.text(root, "title", true, top, ""))
        test.title = std::move(*title);
    if (auto instruction = reader.text(root, "instruction", false, top, ""))
        test.instruction = std::move(*instruction);
    reader.layout(root, test.layout);
    reader.order(root, test.order);
    reader.pairs(root, test.pairs);
    test.left_only = reader.phrases(root, "left_only");
    test.right_only = reader.phrases(root, "right_only");
    reader.store(root, test.store);
    reader.results(root, test.results);

    if (!reader.errors.empty()) {
        // A partial test is returned unless the error list reports itself full or the pairs could
        // not be read; otherwise later checks would only add errors built on incomplete data.
        const bool stopped = reader.errors.full() || reader.unreadable_pairs;
        ReadResult result;
        result.errors = reader.errors.take();
        if (!stopped)
            result.partial = std::move(test);
        return result;
    }
    // With no errors, the whole test is returned with an empty error list.
    return {std::move(test), {}};
}

} // namespace kiv::content::files
