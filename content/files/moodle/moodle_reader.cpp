#include "content/files/moodle/moodle_reader.h"

#include "content/files/import_select.h"
#include "content/files/import_text.h"
#include "content/files/limits.h"
#include "content/files/moodle/moodle_html.h"

#include <string>
#include <utility>
#include <vector>

namespace kiv::content::files {

namespace {

// The text of an element such as <questiontext format="html"><text>..</text>,
// in plain text.
std::string formatted_text(const XmlNode* element) {
    if (element == nullptr) {
        return {};
    }
    const XmlNode* text = element->child("text");
    if (text == nullptr) {
        return {};
    }
    const std::string* format = element->attribute("format");
    return formatted_to_text(text->text_content(),
                             format ? text_format_named(*format) : TextFormat::Html);
}

std::string plain_text(const XmlNode* element) {
    const XmlNode* text = element ? element->child("text") : nullptr;
    return text ? std::string(trim(text->text_content())) : std::string();
}

void build(const XmlNode& question, const std::string& name, AuthoredTestBuilder& builder,
           const std::string& file_name) {
    builder.set_title(name.empty() ? file_stem(file_name) : name, question.where);
    const XmlNode* question_text = question.child("questiontext");
    builder.set_instruction(instruction_text(formatted_text(question_text)),
                            question_text ? question_text->where : question.where);
    for (const XmlNode* subquestion : question.children_named("subquestion")) {
        if (builder.too_many_errors()) {
            break;
        }
        const std::string left = one_line(formatted_text(subquestion));
        const std::string right = one_line(plain_text(subquestion->child("answer")));
        if (right.empty()) {
            builder.error(subquestion->where,
                          "Подвъпросът няма отговор (<answer><text>...</text></answer>). "
                          "Допишете отговора или изтрийте подвъпроса.");
            continue;
        }
        if (left.empty()) {
            builder.add_right_only({right, subquestion->where});
            continue;
        }
        AuthoredPair pair;
        pair.left = left;
        pair.right = right;
        pair.where = subquestion->where;
        builder.add_pair(std::move(pair));
    }
}

} // namespace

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
    const auto questions = quiz.children_named("question");
    if (questions.size() > limits::questions_per_file) {
        return import_error(file_name, questions[limits::questions_per_file]->where,
                            "Файлът има повече от " + std::to_string(limits::questions_per_file) +
                                " въпроса. Разделете го на няколко файла.");
    }
    std::vector<const XmlNode*> matching;
    std::vector<std::string> names;
    std::size_t counted = 0;
    for (const XmlNode* question : questions) {
        const std::string* type = question->attribute("type");
        if (type != nullptr && *type == "category") {
            continue;
        }
        ++counted;
        if (type != nullptr && *type == "matching") {
            matching.push_back(question);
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
    return builder.finish(matching[*chosen]->where);
}

ReadResult read_moodle_test(const std::string& file_name, std::string_view bytes,
                            const QuestionSelector& selector) {
    XmlDocument document = parse_xml(bytes);
    if (document.error) {
        return import_error(file_name, document.error->where, document.error->message);
    }
    return moodle_test_from_xml(file_name, *document.root, selector);
}

} // namespace kiv::content::files
