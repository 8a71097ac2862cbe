#include "content/files/moodle/moodle_reader.h"

#include "content/files/base64.h"
#include "content/files/import_select.h"
#include "content/files/import_text.h"
#include "content/files/limits.h"
#include "content/files/moodle/moodle_html.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kiv::content::files {

namespace {

constexpr std::string_view kPluginFile = "@@PLUGINFILE@@/";

// The raw text and the format of an element such as <questiontext
// format="html"><text>..</text>.
std::pair<std::string, TextFormat> raw_text(const XmlNode* element) {
    // A missing element, such as an absent <questiontext>, or one without <text> reads as empty
    // HTML.
    const XmlNode* text = element ? element->child("text") : nullptr;
    if (text == nullptr) {
        return {std::string(), TextFormat::Html};
    }
    // The format attribute is read on the element itself, not on its <text> child.
    const std::string* format = element->attribute("format");
    return {text->text_content(), format ? text_format_named(*format) : TextFormat::Html};
}

// Taken as written and trimmed, with no markup or references decoded; answers and question names
// are read this way.
std::string plain_text(const XmlNode* element) {
    const XmlNode* text = element ? element->child("text") : nullptr;
    return text ? std::string(trim(text->text_content())) : std::string();
}

// An embedded file's full name, its path without the leading '/' before
// its name: "flag.png", "maps/flag.png".
std::string embedded_name(std::string_view path, std::string_view name) {
    // Every leading slash goes, so a path of "/" adds nothing: "/" with "flag.png" gives
    // "flag.png", and "/maps" with "flag.png" gives "maps/flag.png".
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    std::string full(path);
    if (!full.empty() && full.back() != '/')
        full.push_back('/');
    return full + std::string(name);
}

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The files embedded in one text area of a question (<file name=".."
// path="/" encoding="base64">), decoded as a picture asks for them.
class EmbeddedFiles {
public:
    // Only indexes the files by full name; none is decoded until a picture asks for it. The tree's
    // nodes are held by pointer, so the XmlNode must outlive this object.
    EmbeddedFiles(const XmlNode& element, AuthoredTestBuilder& builder) : m_builder(builder) {
        for (const XmlNode* file : element.children_named("file")) {
            const std::string* name = file->attribute("name");
            const std::string* path = file->attribute("path");
            if (name == nullptr || name->empty()) {
                m_builder.error(file->where, "Вграденият файл няма име (атрибут name). "
                                             "Изнесете въпроса от Moodle отново.");
                continue;
            }
            // A file without a path attribute counts as being at "/".
            const std::string full = embedded_name(path ? *path : "/", *name);
            // emplace does not overwrite, so of two files with one name the first is kept and the
            // second is reported.
            if (!m_files.emplace(full, file).second) {
                m_builder.error(file->where, "Вграденият файл „" + full +
                                                 "“ е вграден втори път. Оставете един от двата.");
            }
        }
    }

    // The bytes of the file a picture's address names, or nothing after an
    // error at `where`.
    std::optional<Bytes> picture(const HtmlPicture& picture, SourcePosition where) {
        // Checked first, because such an address carries its own bytes and names no file.
        if (picture.source.substr(0, 5) == "data:") {
            return data_address(picture.source, where);
        }
        if (picture.source.substr(0, kPluginFile.size()) != kPluginFile) {
            m_builder.error(where, "Картината „" + picture.source +
                                       "“ не е вградена във файла, а Kiv показва само вградените "
                                       "картини (@@PLUGINFILE@@/...). Сложете картината във "
                                       "въпроса в Moodle и го изнесете отново.");
            return std::nullopt;
        }
        const std::string name = percent_decoded(picture.source.substr(kPluginFile.size()));
        const auto found = m_files.find(name);
        if (found == m_files.end()) {
            m_builder.error(where, "Картината „" + name +
                                       "“ е назована в текста, а във файла няма вграден файл с "
                                       "това име (<file name=\"" +
                                       name +
                                       "\">). Изнесете въпроса от Moodle отново, с файловете "
                                       "му, или поправете името.");
            return std::nullopt;
        }
        return decoded(*found->second, name);
    }

private:
    // The cache is keyed by node and holds only successful decodes, so a file that failed is
    // checked again, and reported again, each time it is asked for.
    std::optional<Bytes> decoded(const XmlNode& file, const std::string& name) {
        if (auto it = m_decoded.find(&file); it != m_decoded.end())
            return it->second;
        const std::string* encoding = file.attribute("encoding");
        // The comparison ignores case, so "BASE64" is accepted.
        if (encoding == nullptr || lower_case(*encoding) != "base64") {
            m_builder.error(file.where, "Вграденият файл „" + name +
                                            "“ не е в base64 (encoding=\"base64\"). Изнесете "
                                            "въпроса от Moodle отново.");
            return std::nullopt;
        }
        auto bytes = base64_bytes(file.text_content(), name, file.where);
        if (bytes)
            m_decoded.emplace(&file, *bytes);
        return bytes;
    }

    // The size is worked out from the base64 length before decoding, so an oversized picture is
    // refused without its bytes being allocated. The limit is shown in whole MiB by integer
    // division.
    std::optional<Bytes> base64_bytes(std::string_view text, const std::string& name,
                                      SourcePosition where) {
        // Counted before decoding: a picture larger than the limit is
        // refused here as one beside the test would be.
        if (base64_decoded_size(text) > limits::picture_bytes) {
            m_builder.error(where, "Картината „" + name + "“ е по-голяма от " +
                                       std::to_string(limits::picture_bytes / (1024 * 1024)) +
                                       " MiB. Запишете я по-малка.");
            return std::nullopt;
        }
        auto result = decode_base64(text);
        if (auto* bad = std::get_if<Base64Error>(&result)) {
            // The offset is counted from zero, and one is added so that the message counts from 1.
            m_builder.error(where, "Вграденият файл „" + name + "“ не е правилен base64 (знак " +
                                       std::to_string(bad->offset + 1) +
                                       " от съдържанието му). Файлът е повреден: изнесете "
                                       "въпроса от Moodle отново.");
            return std::nullopt;
        }
        return std::make_shared<const std::vector<std::uint8_t>>(
            std::move(std::get<std::vector<std::uint8_t>>(result)));
    }

    // A picture written into its address: data:image/png;base64,....
    std::optional<Bytes> data_address(std::string_view address, SourcePosition where) {
        // head is everything before the first comma and must end in ";base64", as
        // "data:image/png;base64" does. The media type itself is not checked.
        const auto comma = address.find(',');
        const std::string_view head = address.substr(0, comma);
        if (comma == std::string_view::npos || head.size() < 7 ||
            head.substr(head.size() - 7) != ";base64") {
            m_builder.error(where, "Картината е записана в адреса си (data:), но не в base64. "
                                   "Сложете я отново във въпроса в Moodle.");
            return std::nullopt;
        }
        // "data:" stands in as the picture's name in any size or decoding message.
        return base64_bytes(address.substr(comma + 1), "data:", where);
    }

    AuthoredTestBuilder& m_builder;
    // std::less<> lets find take the name without building another key.
    std::map<std::string, const XmlNode*, std::less<>> m_files;
    std::map<const XmlNode*, Bytes> m_decoded;
};

// A subquestion's phrase and picture. A picture is the item's picture;
// a subquestion that is only a picture is named by the picture's alternative
// text, which the learner then reads in the list.
void read_left(const XmlNode& subquestion, AuthoredPair& pair, AuthoredTestBuilder& builder) {
    // The text is made plain and then joined into one line, so a phrase never holds a line break.
    const auto [html, format] = raw_text(&subquestion);
    pair.left = one_line(formatted_to_text(html, format));
    const auto pictures = formatted_pictures(html, format);
    if (pictures.empty()) {
        return;
    }
    // Errors point at the <text> child when there is one, else at the subquestion.
    const XmlNode* text = subquestion.child("text");
    const SourcePosition where = text ? text->where : subquestion.where;
    // Returns with pair.left possibly already set; the caller drops the pair because the error
    // count rose.
    if (pictures.size() > 1) {
        builder.error(where, "Подвъпросът има " + std::to_string(pictures.size()) +
                                 " картини, а Kiv показва по една за всяка фраза. Оставете "
                                 "една.");
        return;
    }
    // The alternative text is used only when the subquestion shows no text of its own.
    if (pair.left.empty()) {
        pair.left = one_line(std::string(trim(pictures.front().alt)));
    }
    if (pair.left.empty()) {
        builder.error(where, "Подвъпросът е само картина, без текст, а ученикът избира фраза от "
                             "списъка. Напишете до картината фразата, която да вижда (или я "
                             "дайте като алтернативен текст на картината).");
        return;
    }
    EmbeddedFiles files(subquestion, builder);
    if (auto bytes = files.picture(pictures.front(), where)) {
        // The name recorded is the decoded file name for an embedded file, or "data:" for an
        // address that carries its bytes.
        pair.picture = pictures.front().source.substr(0, kPluginFile.size()) == kPluginFile
                           ? percent_decoded(pictures.front().source.substr(kPluginFile.size()))
                           : std::string("data:");
        pair.carried_picture = std::move(*bytes);
        pair.picture_where = where;
    }
}

// A picture in the instruction is reported, yet the instruction text is still set, so later errors
// are found in the same pass.
void build(const XmlNode& question, const std::string& name, AuthoredTestBuilder& builder,
           const std::string& file_name) {
    builder.set_title(name.empty() ? file_stem(file_name) : name, question.where);
    const XmlNode* question_text = question.child("questiontext");
    const auto [instruction, instruction_format] = raw_text(question_text);
    if (!formatted_pictures(instruction, instruction_format).empty()) {
        builder.error(question_text->where,
                      "Условието на въпроса има картина, а Kiv показва картини само до "
                      "фразите. Преместете картината в подвъпроса, за който е, или я махнете.");
    }
    builder.set_instruction(instruction_text(formatted_to_text(instruction, instruction_format)),
                            question_text ? question_text->where : question.where);
    for (const XmlNode* subquestion : question.children_named("subquestion")) {
        // Reading stops once the builder has gathered too many errors; the rest of the
        // subquestions are not looked at.
        if (builder.too_many_errors()) {
            break;
        }
        // The answer is plain text, so markup in it is kept as characters.
        const std::string right = one_line(plain_text(subquestion->child("answer")));
        if (right.empty()) {
            builder.error(subquestion->where,
                          "Подвъпросът няма отговор (<answer><text>...</text></answer>). "
                          "Допишете отговора или изтрийте подвъпроса.");
            continue;
        }
        const auto [html, format] = raw_text(subquestion);
        // A subquestion whose text is empty or only white space gives its answer as a right phrase
        // with no partner.
        if (trim(html).empty()) {
            builder.add_right_only({right, subquestion->where});
            continue;
        }
        AuthoredPair pair;
        pair.right = right;
        pair.where = subquestion->where;
        // read_left reports through the builder and returns nothing, so a rise in the count is how
        // a failed subquestion is told apart.
        const std::size_t errors_before = builder.error_count();
        read_left(*subquestion, pair, builder);
        if (builder.error_count() > errors_before) {
            // Said, and left out; the next subquestion is read as usual.
            continue;
        }
        // Text that is not blank but holds only markup, such as "<p></p>", ends up here with no
        // phrase and no picture.
        if (pair.left.empty() && pair.picture.empty()) {
            // Only markup and white space: no phrase, as an empty text.
            builder.add_right_only({right, subquestion->where});
            continue;
        }
        builder.add_pair(std::move(pair));
    }
}

} // namespace

// Only the root's name is checked; what it contains is not.
bool is_moodle_root(const XmlNode& root) {
    return root.name == "quiz";
}

ReadResult moodle_test_from_xml(const std::string& file_name, const XmlNode& quiz,
                                const QuestionSelector& selector) {
    if (quiz.name != "quiz") {
        return import_error(file_name, quiz.where,
                            "Файлът не е банка въпроси на Moodle: коренът му е <" + quiz.name +
                                ">, а не <quiz>. Изнесете въпросите от Moodle във формат "
                                "„Moodle XML“.");
    }
    // The limit counts every <question>, category entries included, and the error points at the
    // first question beyond it.
    const auto questions = quiz.children_named("question");
    if (questions.size() > limits::questions_per_file) {
        return import_error(file_name, questions[limits::questions_per_file]->where,
                            "Файлът има повече от " + std::to_string(limits::questions_per_file) +
                                " въпроса. Разделете го на няколко файла.");
    }
    std::vector<const XmlNode*> matching;
    std::vector<std::string> names;
    // counted leaves out category entries, so the message can tell a file with no questions from
    // one whose questions are all of other types.
    std::size_t counted = 0;
    for (const XmlNode* question : questions) {
        const std::string* type = question->attribute("type");
        if (type != nullptr && *type == "category") {
            continue;
        }
        ++counted;
        // The type is compared exactly, so "Matching" is not taken.
        if (type != nullptr && *type == "matching") {
            matching.push_back(question);
            // names runs in step with matching, so the selector's index picks from both.
            names.push_back(one_line(plain_text(question->child("name"))));
        }
    }
    if (matching.empty()) {
        return import_error(file_name, quiz.where,
                            counted == 0 ? std::string("Във файла няма нито един въпрос. "
                                                       "Изнесете от Moodle въпрос за свързване.")
                                         : no_matching_question_message(counted));
    }
    std::string error;
    const auto chosen = select_question(names, selector, error);
    if (!chosen) {
        return import_error(file_name, quiz.where, error);
    }
    AuthoredTestBuilder builder(file_name);
    build(*matching[*chosen], names[*chosen], builder, file_name);
    ReadResult result = builder.finish(matching[*chosen]->where);
    // The question is numbered from 1 only when there was a choice; with one matching question it
    // is 0.
    result.question = names.size() > 1 ? *chosen + 1 : 0;
    return result;
}

ReadResult read_moodle_test(const std::string& file_name, std::string_view bytes,
                            const QuestionSelector& selector) {
    // A document that does not parse stops the import at the parser's position, before the root is
    // looked at.
    XmlDocument document = parse_xml(bytes);
    if (document.error) {
        return stopped_at(file_name, document.error->where, document.error->message);
    }
    return moodle_test_from_xml(file_name, *document.root, selector);
}

} // namespace kiv::content::files
