/*
 * Turns one QTI 2.1 or 2.2 assessmentItem with a single matchInteraction into an authored matching
 * test. QtiReader checks the root and the interaction, takes the title and prompt, and reads the
 * two simpleMatchSets into left and right choices indexed by identifier. It then resolves the
 * correct response's pairs onto those choices, and at last adds the pairs, the lone left phrases
 * and the lone right phrases to an AuthoredTestBuilder. Left choices' pictures go to an
 * ItemPictures, either FolderItemPictures for an item file on its own or one the caller supplies.
 * A faulty choice or pair is reported and left out, and reading goes on.
 */
#include "content/files/qti/qti_reader.h"

#include "content/files/import_select.h"
#include "content/files/import_text.h"
#include "content/files/moodle/moodle_html.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kiv::content::files {

namespace {

// The text of inline XHTML: what a browser would show, <br/> and blocks as
// line breaks.
void write_xhtml(const XmlNode& node, PlainTextWriter& out) {
    // Text nodes are written as they stand, block elements get a block break before and after
    // their text, and any other element adds only the text inside it; an object and all its
    // content are left out.
    for (const auto& child : node.children) {
        if (child.is_text) {
            out.text(child.text);
        } else if (child.name == "br") {
            out.line_break();
        } else if (child.name == "object") {
            continue; // a picture; its content only stands in for it
        } else if (is_block_tag(lower_case(child.name))) {
            out.block();
            write_xhtml(child, out);
            out.block();
        } else {
            write_xhtml(child, out);
        }
    }
}

std::string xhtml_text(const XmlNode& node) {
    PlainTextWriter out;
    write_xhtml(node, out);
    return out.finish();
}

// The pictures of inline XHTML: <img src alt> and <object data>.
struct ItemPicture {
    std::string address;
    std::string alt;
    SourcePosition where;
};

void find_pictures(const XmlNode& node, std::vector<ItemPicture>& found) {
    for (const auto& child : node.children) {
        if (child.is_text) {
            continue;
        }
        if (child.name == "img" || child.name == "object") {
            // An img names its file by src and an object by data; either one missing gives an
            // empty address, refused later by read_picture.
            const std::string* address = child.attribute(child.name == "img" ? "src" : "data");
            // An object's content is what stands for it where it cannot be
            // shown, as an img's alt text is.
            const std::string* alt = child.attribute("alt");
            // An object's alt attribute wins over its content, and an img without alt gets an
            // empty alt. The search does not go into an img or object, so nothing nested inside
            // one is found as a separate picture.
            found.push_back({address ? *address : std::string(),
                             alt ? *alt : (child.name == "object" ? child.text_content() : ""),
                             child.where});
            continue;
        }
        find_pictures(child, found);
    }
}

std::vector<ItemPicture> pictures_of(const XmlNode& node) {
    std::vector<ItemPicture> found;
    find_pictures(node, found);
    return found;
}

struct Choice {
    std::string identifier;
    std::string text;
    SourcePosition where;
    std::optional<ItemPicture> picture = std::nullopt; // for a left choice
    const Choice* partner = nullptr;                   // for a left choice
    bool paired = false;                               // for a right choice
    // An error was said about it or a pair that names it: it stays out of
    // the test that is checked further, so that nothing is said of it twice.
    bool left_out = false;
};

// Splits on spaces, tabs, CR and LF, with runs of them counting as one: " L1\tR2 " gives "L1" and
// "R2".
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> found;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto start = text.find_first_not_of(" \t\r\n", i);
        if (start == std::string_view::npos) {
            break;
        }
        auto end = text.find_first_of(" \t\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        found.emplace_back(text.substr(start, end - start));
        i = end;
    }
    return found;
}

// Reads one item and keeps its choices and builder as state, so read is meant to be called once
// per reader.
class QtiReader {
public:
    QtiReader(const std::string& file_name, const XmlNode& item, ItemPictures& pictures)
        : m_file(file_name), m_item(item), m_pictures(pictures), m_builder(file_name) {}

    ReadResult read() {
        // The same root check as is_qti_root, repeated here to give the error message.
        if (m_item.name != "assessmentItem" ||
            (m_item.namespace_uri != kQti21Namespace && m_item.namespace_uri != kQti22Namespace)) {
            return import_error(m_file, m_item.where,
                                "Файлът не е въпрос на QTI 2.1 или 2.2: коренът трябва да е "
                                "<assessmentItem> в пространството от имена " +
                                    std::string(kQti21Namespace) + " или " +
                                    std::string(kQti22Namespace) + ".");
        }
        std::vector<const XmlNode*> interactions;
        find_all(m_item, "matchInteraction", interactions);
        if (interactions.empty()) {
            return import_error(m_file, m_item.where,
                                "Въпросът няма взаимодействие за свързване (matchInteraction), "
                                "а Kiv провежда само такива. Изнесете въпрос за свързване.");
        }
        if (interactions.size() > 1) {
            // With several interactions, the error points at the second one.
            return import_error(m_file, interactions[1]->where,
                                "Въпросът има повече от едно взаимодействие за свързване, а "
                                "тестът на Kiv е едно. Оставете едно matchInteraction във файла.");
        }
        const XmlNode& interaction = *interactions.front();
        // Found by its local name; only QTI's own is a question of QTI.
        if (interaction.namespace_uri != m_item.namespace_uri) {
            return import_error(m_file, interaction.where,
                                "Елементът matchInteraction е от пространството от имена „" +
                                    interaction.namespace_uri + "“, а не от това на QTI (" +
                                    m_item.namespace_uri +
                                    "). Махнете представката му, за да е взаимодействие на QTI.");
        }
        const std::string* title = m_item.attribute("title");
        // A title that is missing or only blanks gives way to the file's stem.
        m_builder.set_title(title && !trim(*title).empty() ? std::string(trim(*title))
                                                           : file_stem(m_file),
                            m_item.where);
        const XmlNode* prompt = interaction.child("prompt");
        // A picture in the prompt is an error, but reading goes on and the prompt's text still
        // becomes the instruction.
        if (prompt != nullptr && !pictures_of(*prompt).empty()) {
            m_builder.error(pictures_of(*prompt).front().where,
                            "Условието (prompt) има картина, а Kiv показва картини само до "
                            "фразите отляво. Преместете картината в избора, за който е, или я "
                            "махнете.");
        }
        m_builder.set_instruction(instruction_text(prompt ? xhtml_text(*prompt) : std::string()),
                                  prompt ? prompt->where : interaction.where);

        const auto sets = interaction.children_named("simpleMatchSet");
        // The first simpleMatchSet in the document is the left list and the second is the right
        // one; any other count gives up the test.
        if (sets.size() != 2) {
            m_builder.error(interaction.where,
                            "Взаимодействието за свързване трябва да има точно два "
                            "simpleMatchSet (левия и десния списък), а има " +
                                std::to_string(sets.size()) + ".");
            m_builder.give_up_test();
            return m_builder.finish(interaction.where);
        }
        // A choice or a pair wrong is said and left out, and the rest read on.
        read_choices(*sets[0], m_left, m_left_index, true);
        read_choices(*sets[1], m_right, m_right_index, false);
        // When the pairs cannot be known at all, nothing is added and the test is given up, but
        // the errors already said stay in the result.
        if (read_pairs(interaction)) {
            add_phrases();
        } else {
            m_builder.give_up_test();
        }
        return m_builder.finish(interaction.where);
    }

private:
    // Identifiers must be unique across both sets: find looks in the left choices, then the right,
    // so a right choice that reuses a left identifier is refused. A choice is indexed before its
    // picture and text are checked. A refused choice therefore still catches later duplicates and
    // can be found by pairs, marked left_out.
    void read_choices(const XmlNode& set, std::vector<Choice>& choices,
                      std::unordered_map<std::string, std::size_t>& index, bool left) {
        for (const XmlNode* node : set.children_named("simpleAssociableChoice")) {
            // Once the builder has too many errors, the remaining choices of this set are not
            // read.
            if (m_builder.too_many_errors()) {
                return;
            }
            const std::string* identifier = node->attribute("identifier");
            if (identifier == nullptr || identifier->empty()) {
                m_builder.error(node->where, "Изборът няма атрибут identifier. Дайте му "
                                             "идентификатор.");
                continue;
            }
            if (find(*identifier)) {
                m_builder.error(node->where, "Идентификаторът „" + *identifier +
                                                 "“ е даден на два избора. Дайте им различни.");
                continue;
            }
            index.emplace(*identifier, choices.size());
            choices.push_back({*identifier, one_line(xhtml_text(*node)), node->where});
            if (!read_picture(*node, choices.back(), left)) {
                choices.back().left_out = true;
                continue;
            }
            if (choices.back().text.empty()) {
                m_builder.error(node->where,
                                "Изборът „" + *identifier + "“ няма текст. Напишете фразата му.");
                choices.back().left_out = true;
            }
        }
    }

    // A left choice's picture; a choice that is only a picture is named by
    // its alt text. False after an error.
    bool read_picture(const XmlNode& node, Choice& choice, bool left) {
        auto pictures = pictures_of(node);
        if (pictures.empty()) {
            return true;
        }
        if (!left) {
            m_builder.error(pictures.front().where,
                            "Изборът „" + choice.identifier +
                                "“ в десния списък има картина, а Kiv показва картини само до "
                                "фразите отляво. Махнете картината или я преместете в левия "
                                "избор, с който е двойка.");
            return false;
        }
        if (pictures.size() > 1) {
            m_builder.error(pictures[1].where,
                            "Изборът „" + choice.identifier + "“ има " +
                                std::to_string(pictures.size()) +
                                " картини, а Kiv показва по една за всяка фраза. Оставете една.");
            return false;
        }
        if (choice.text.empty()) {
            // A choice that is only a picture takes the picture's alt text as its phrase: an img
            // with alt "Sofia" and no text around it gives the phrase "Sofia".
            choice.text = one_line(std::string(trim(pictures.front().alt)));
        }
        if (choice.text.empty()) {
            m_builder.error(pictures.front().where,
                            "Изборът „" + choice.identifier +
                                "“ е само картина, без текст, а ученикът избира фраза от списъка. "
                                "Напишете до картината фразата, която да вижда (или я дайте като "
                                "алтернативен текст, alt).");
            return false;
        }
        // The address is checked after the text, so a picture-only choice with neither alt nor
        // address reports only the missing text.
        if (pictures.front().address.empty()) {
            m_builder.error(pictures.front().where,
                            "Картината в избора „" + choice.identifier +
                                "“ не назовава файл (src на img, data на object). Напишете името "
                                "на файла с картината.");
            return false;
        }
        choice.picture = std::move(pictures.front());
        return true;
    }

    // Gives a pointer into choices, which stays valid only while that vector does not grow; both
    // vectors are complete before any pair is read.
    static Choice* find_in(std::vector<Choice>& choices,
                           const std::unordered_map<std::string, std::size_t>& index,
                           const std::string& identifier) {
        const auto found = index.find(identifier);
        return found == index.end() ? nullptr : &choices[found->second];
    }

    Choice* left_choice(const std::string& identifier) {
        return find_in(m_left, m_left_index, identifier);
    }

    Choice* right_choice(const std::string& identifier) {
        return find_in(m_right, m_right_index, identifier);
    }

    Choice* find(const std::string& identifier) {
        Choice* left = left_choice(identifier);
        return left ? left : right_choice(identifier);
    }

    // False when the pairs cannot be known at all.
    bool read_pairs(const XmlNode& interaction) {
        const std::string* response = interaction.attribute("responseIdentifier");
        const XmlNode* declaration = nullptr;
        // Among the item's responseDeclaration children, exactly one must carry the interaction's
        // responseIdentifier; without that attribute, none matches.
        for (const XmlNode* node : m_item.children_named("responseDeclaration")) {
            const std::string* identifier = node->attribute("identifier");
            if (!response || !identifier || *identifier != *response) {
                continue;
            }
            if (declaration != nullptr) {
                // Which one holds the right pairs would be a guess.
                m_builder.error(node->where, "Втори responseDeclaration с идентификатора „" +
                                                 *identifier + "“ (първият е на ред " +
                                                 std::to_string(declaration->where.line) +
                                                 "). Оставете един, с верните двойки.");
                return false;
            }
            declaration = node;
        }
        if (declaration == nullptr) {
            m_builder.error(interaction.where,
                            "Няма responseDeclaration с идентификатора на взаимодействието (" +
                                (response ? *response : std::string("без responseIdentifier")) +
                                "), а от него се вземат верните двойки. Добавете го.");
            return false;
        }
        const std::string* base_type = declaration->attribute("baseType");
        // baseType pair is accepted as an unordered pair, whose values may name the right choice
        // first.
        const bool undirected = base_type && *base_type == "pair";
        if (!undirected && !(base_type && *base_type == "directedPair")) {
            m_builder.error(declaration->where,
                            "Отговорът трябва да е от вид directedPair (двойки „ляво дясно“). "
                            "Поправете атрибута baseType.");
            return false;
        }
        const XmlNode* correct = declaration->child("correctResponse");
        const auto values =
            correct ? correct->children_named("value") : std::vector<const XmlNode*>{};
        if (values.empty()) {
            m_builder.error(declaration->where,
                            "Няма верен отговор (correctResponse с поне една стойност value), "
                            "а от него се вземат двойките. Добавете го.");
            return false;
        }
        // Stopping on too many errors still returns true, so the pairs already resolved are added.
        for (const XmlNode* value : values) {
            if (m_builder.too_many_errors()) {
                break;
            }
            pair(*value, undirected);
        }
        return true;
    }

    void pair(const XmlNode& value, bool undirected) {
        // Each value is two identifiers, left then right. With baseType pair, when neither is
        // found in that order, the reverse order is tried. For example, "R1 L1" gives the pair
        // L1–R1 under pair, but is reported as reversed under directedPair.
        const auto ids = words(value.text_content());
        if (ids.size() != 2) {
            m_builder.error(value.where, "Всяка стойност на верния отговор е два "
                                         "идентификатора, ляв и десен, разделени с интервал.");
            return;
        }
        Choice* left = left_choice(ids[0]);
        Choice* right = right_choice(ids[1]);
        if (!left && !right && undirected) {
            left = left_choice(ids[1]);
            right = right_choice(ids[0]);
        }
        if (!left || !right) {
            const bool reversed = right_choice(ids[0]) && left_choice(ids[1]);
            // What the wrong pair names, unless a good pair holds it already,
            // would otherwise stand alone in the test as a phrase without
            // partner, which the teacher did not mean.
            for (Choice* named : {left, right, right_choice(ids[0]), left_choice(ids[1])})
                if (named != nullptr && named->partner == nullptr && !named->paired)
                    named->left_out = true;
            if (reversed) {
                m_builder.error(value.where, "Двойката „" + ids[0] + " " + ids[1] +
                                                 "“ е обърната: първо се пише изборът от левия "
                                                 "списък, после от десния.");
            } else {
                // The identifier named in the error is the left one when the left choice is
                // missing, otherwise the right one.
                const std::string& missing = !left ? ids[0] : ids[1];
                m_builder.error(value.where,
                                "Двойката „" + ids[0] + " " + ids[1] + "“ назовава „" + missing +
                                    "“, а в " + (!left ? "левия" : "десния") +
                                    " списък няма избор с този идентификатор. Поправете го.");
            }
            return;
        }
        // The same pair listed twice is accepted silently.
        if (left->partner == right) {
            return; // the same pair twice says nothing more
        }
        if (left->left_out || right->left_out) {
            // A choice already said to be wrong: its pair is left out too.
            left->left_out = right->left_out = true;
            return;
        }
        // Only a left choice is limited to one partner; several left choices may pair with the
        // same right choice, which just stays paired.
        if (left->partner != nullptr) {
            m_builder.error(value.where,
                            "Левият избор „" + left->identifier + "“ е свързан и с „" +
                                left->partner->identifier + "“, и с „" + right->identifier +
                                "“, а в Kiv всяка лява фраза има една двойка. Оставете една от "
                                "тях.");
            return;
        }
        left->partner = right;
        right->paired = true;
    }

    // Three passes, in order. First, each paired left choice whose two sides both stand becomes a
    // pair, its picture handed to m_pictures before the pair is added. Next, each unpaired left
    // choice becomes a left-only phrase, or an error if it has a picture. Last, each right choice
    // no pair took becomes a right-only phrase.
    void add_phrases() {
        for (const auto& left : m_left) {
            if (left.partner == nullptr || left.left_out || left.partner->left_out) {
                continue;
            }
            AuthoredPair pair;
            pair.left = left.text;
            pair.right = left.partner->text;
            pair.where = left.where;
            if (left.picture) {
                m_pictures.give(left.picture->address, left.picture->where, pair, m_builder);
            }
            m_builder.add_pair(std::move(pair));
        }
        for (const auto& left : m_left) {
            if (left.left_out) {
                continue;
            }
            if (left.partner == nullptr && left.picture) {
                m_builder.error(left.picture->where,
                                "Изборът „" + left.identifier +
                                    "“ няма двойка, а Kiv показва картина само до фраза с "
                                    "двойка. Махнете картината или дайте на избора двойка.");
            } else if (left.partner == nullptr) {
                m_builder.add_left_only({left.text, left.where});
            }
        }
        for (const auto& right : m_right) {
            if (!right.paired && !right.left_out) {
                m_builder.add_right_only({right.text, right.where});
            }
        }
    }

    // A reference to the caller's file name, which must outlive the reader; m_builder is built
    // from the same name.
    const std::string& m_file;
    const XmlNode& m_item;
    ItemPictures& m_pictures;
    AuthoredTestBuilder m_builder;
    std::vector<Choice> m_left;
    std::vector<Choice> m_right;
    // Maps each identifier to its position in m_left or m_right; the two maps together hold every
    // identifier read from both sets.
    std::unordered_map<std::string, std::size_t> m_left_index;
    std::unordered_map<std::string, std::size_t> m_right_index;
};

} // namespace

// Accepts only an assessmentItem in the QTI 2.1 or 2.2 namespace, the same check read makes before
// reading.
bool is_qti_root(const XmlNode& root) {
    return root.name == "assessmentItem" &&
           (root.namespace_uri == kQti21Namespace || root.namespace_uri == kQti22Namespace);
}

// The address is stored as a file name beside the item after percent decoding; nothing here checks
// whether that file exists or stays in the item's folder.
void FolderItemPictures::give(std::string_view address, SourcePosition where, AuthoredPair& pair,
                              AuthoredTestBuilder& builder) {
    if (address.find("://") != std::string_view::npos || address.substr(0, 5) == "data:") {
        builder.error(where, "Картината „" + std::string(address) +
                                 "“ не е файл до въпроса, а Kiv не взема картини от интернет. "
                                 "Сложете файла с картината до въпроса и напишете името му.");
        return;
    }
    pair.picture = percent_decoded(address);
    pair.picture_where = where;
}

ReadResult qti_test_from_xml(const std::string& file_name, const XmlNode& item,
                             ItemPictures& pictures) {
    return QtiReader(file_name, item, pictures).read();
}

// Reads pictures as files beside the item, for an item file that is not in a package.
ReadResult qti_test_from_xml(const std::string& file_name, const XmlNode& item) {
    FolderItemPictures pictures;
    return qti_test_from_xml(file_name, item, pictures);
}

// A parse error ends reading at its position; otherwise the whole document's root is read as the
// item.
ReadResult read_qti_test(const std::string& file_name, std::string_view bytes) {
    XmlDocument document = parse_xml(bytes);
    if (document.error) {
        return stopped_at(file_name, document.error->where, document.error->message);
    }
    return qti_test_from_xml(file_name, *document.root);
}

} // namespace kiv::content::files
