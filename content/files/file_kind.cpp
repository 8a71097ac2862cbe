/*
 * Keeps one table of the kinds of file and answers every question about a kind from it.
 * detect_text_kind tries UTF-16 first, then an XML start, then each entry's looks_like in rising
 * content_rank, then the name's extensions. detect_file_kind parses an XML file so that
 * xml_file_kind can match its root against the entries' has_root. The names, the kinds sentence
 * and the question kinds all read the same table, so they follow its order.
 */
#include "content/files/file_kind.h"

#include "content/files/csv/csv_reader.h"
#include "content/files/gift/gift_reader.h"
#include "content/files/import_text.h"
#include "content/files/kiv/kiv_file.h"
#include "content/files/moodle/moodle_reader.h"
#include "content/files/qti/qti_package.h"
#include "content/files/qti/qti_reader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace kiv::content::files {

namespace {

// The table of kinds.
const std::array<FileKindEntry, 6> kinds{{
    {
        .kind = FileKind::KivToml,
        .name = "тест на Kiv (TOML)",
        .listed_as = "свой тест (TOML, .kiv или .toml)",
        .usage_name = "TOML",
        .usage_text = "тест на Kiv (.kiv, по-старите .toml); --convert пише такъв",
        .fuzz_target = "kiv_file",
        .looks_like = looks_like_kiv_file,
        .content_rank = 1,
        // Kiv's own extension; .toml, which tests had before it, still opens.
        .extensions = {".kiv", ".toml"},
        .read_text = [](const std::string& file_name, std::string_view bytes,
                        const QuestionSelector&) { return read_kiv_file(bytes, file_name); },
    },
    {
        .kind = FileKind::Csv,
        .name = "таблица CSV",
        .listed_as = "таблица CSV (колони ляво, дясно, обяснение, картина)",
        .usage_name = "CSV",
        .usage_text = "таблица: ляво, дясно, обяснение, картина (.csv)",
        .fuzz_target = "csv",
        .looks_like = looks_like_csv,
        .content_rank = 3,
        .extensions = {".csv"},
        .read_text = [](const std::string& file_name, std::string_view bytes,
                        const QuestionSelector&) { return read_csv_test(file_name, bytes); },
    },
    {
        .kind = FileKind::Gift,
        .name = "GIFT",
        .listed_as = "въпрос за свързване в GIFT",
        .usage_name = "GIFT",
        .usage_text = "въпроси на Moodle в текст (.gift)",
        .fuzz_target = "gift",
        .has_questions = true,
        .looks_like = looks_like_gift,
        .content_rank = 2,
        .extensions = {".gift"},
        .read_text = read_gift_test,
    },
    {
        .kind = FileKind::MoodleXml,
        .name = "Moodle XML",
        .listed_as = "банка въпроси Moodle XML (<quiz>)",
        .usage_name = "Moodle XML",
        .usage_text = "банка въпроси на Moodle (<quiz>)",
        .fuzz_target = "moodle",
        .has_questions = true,
        .has_root = is_moodle_root,
        .read_xml = moodle_test_from_xml,
    },
    {
        .kind = FileKind::Qti,
        .name = "QTI 2.x",
        .listed_as = "въпрос на QTI 2.1 или 2.2 (<assessmentItem> с matchInteraction)",
        .usage_name = "QTI",
        .usage_text = "въпрос на QTI 2.1 или 2.2 (<assessmentItem>)",
        .fuzz_target = "qti",
        .has_root = is_qti_root,
        .read_xml = [](const std::string& file_name, const XmlNode& root,
                       const QuestionSelector&) { return qti_test_from_xml(file_name, root); },
    },
    {
        .kind = FileKind::QtiPackage,
        .name = "пакет QTI",
        .listed_as = "пакет QTI (.zip с imsmanifest.xml, въпросите и картините им)",
        .usage_name = "QTI .zip",
        .usage_text = "пакет със съдържание от система за обучение (.zip с imsmanifest.xml)",
        .fuzz_target = "qti_package",
        .has_questions = true,
        // Binary: told by its first bytes before any text kind is asked.
        .looks_like = looks_like_zip,
        .content_rank = 0,
        .extensions = {".zip"},
        .read_text = read_qti_package,
    },
}};

// Compares the name's tail, lowered, with the extension, so the extension must already be in lower
// case: "Test.KIV" ends in ".KIV", lowered ".kiv", and matches. An empty extension gives false, so
// the empty second slot of a one-extension entry such as {".csv"} never matches every name.
bool has_extension(std::string_view file_name, std::string_view extension) {
    if (extension.empty() || file_name.size() < extension.size()) {
        return false;
    }
    return lower_case(file_name.substr(file_name.size() - extension.size())) == extension;
}

// The names joined by ", ", the last by the joint: "a, b и c".
std::string joined(const std::vector<std::string_view>& names, std::string_view last_joint) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            // For {"a", "b", "c"} with "и": i=1 adds ", ", and i=2, the last, adds " и ", giving
            // "a, b и c". One name stands alone, and no names give an empty string.
            text += i + 1 == names.size() ? " " + std::string(last_joint) + " " : ", ";
        }
        text += names[i];
    }
    return text;
}

} // namespace

// A byte order mark FF FE means low byte first and FE FF means high byte first. Without a mark,
// the zero bytes in the first four decide: "K\0i\0" is low byte first and gives "Ki".
std::optional<std::string> utf16_ascii(std::string_view bytes) {
    bool big_endian = false;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        big_endian = bytes[0] == '\xFE';
        bytes.remove_prefix(2);
    } else if (bytes.size() >= 4 && bytes[0] != '\0' && bytes[1] == '\0' && bytes[2] != '\0' &&
               bytes[3] == '\0') {
        big_endian = false; // two ASCII characters, low byte first
    } else if (bytes.size() >= 4 && bytes[0] == '\0' && bytes[1] != '\0' && bytes[2] == '\0' &&
               bytes[3] != '\0') {
        big_endian = true;
    } else {
        return std::nullopt;
    }
    std::string ascii;
    // Needs a whole pair, so an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char high = big_endian ? bytes[i] : bytes[i + 1];
        const char low = big_endian ? bytes[i + 1] : bytes[i];
        // Anything beyond ASCII stands as one letter, enough to tell a kind by.
        ascii += high == '\0' && static_cast<unsigned char>(low) < 0x80 ? low : 'x';
    }
    return ascii;
}

// A view of the static table, valid for the whole run.
std::span<const FileKindEntry> file_kinds() {
    return kinds;
}

// Xml and Unknown have no entry, so they give nullptr.
const FileKindEntry* file_kind_entry(FileKind kind) {
    const auto it = std::find_if(kinds.begin(), kinds.end(),
                                 [kind](const FileKindEntry& entry) { return entry.kind == kind; });
    return it == kinds.end() ? nullptr : &*it;
}

FileKind detect_text_kind(std::string_view file_name, std::string_view bytes) {
    // UTF-16: told by its ASCII letters, which are every other byte; XML
    // says its encoding itself, other kinds are asked for again in UTF-8.
    if (const std::optional<std::string> ascii = utf16_ascii(bytes.substr(0, 8192))) {
        const FileKind kind = detect_text_kind(file_name, *ascii);
        // Text that is UTF-16 but of no recognised kind becomes Csv. A file that is only a byte
        // order mark gives empty ASCII and stays Unknown.
        return kind == FileKind::Unknown && !ascii->empty() ? FileKind::Csv : kind;
    }
    std::string_view text = without_bom(bytes);
    const std::string_view start = trim(text.substr(0, 4096));
    // The "<" is looked for after the byte order mark and leading white space, within the first
    // 4096 bytes only.
    if (start.substr(0, 1) == "<") {
        return FileKind::Xml;
    }
    // MoodleXml and Qti have no looks_like and are never asked here.
    std::vector<const FileKindEntry*> by_rank;
    for (const FileKindEntry& entry : kinds) {
        if (entry.looks_like != nullptr) {
            by_rank.push_back(&entry);
        }
    }
    // stable_sort keeps table order between equal ranks. The ranks give the order QtiPackage (0),
    // Kiv (1), GIFT (2), CSV (3): the ZIP signature is asked first, and CSV's loose look last.
    std::stable_sort(by_rank.begin(), by_rank.end(), [](const auto* a, const auto* b) {
        return a->content_rank < b->content_rank;
    });
    for (const FileKindEntry* entry : by_rank) {
        if (entry->looks_like(text)) {
            return entry->kind;
        }
    }
    // Reached only when no look matched: "quiz.gift" whose content matched nothing is taken for
    // Gift. Entries are tried in table order.
    for (const FileKindEntry& entry : kinds) {
        for (const std::string_view extension : entry.extensions) {
            if (has_extension(file_name, extension)) {
                return entry.kind;
            }
        }
    }
    return FileKind::Unknown;
}

// The first entry in table order whose root test passes wins, so MoodleXml is asked before Qti.
FileKind xml_file_kind(const XmlNode& root) {
    for (const FileKindEntry& entry : kinds) {
        if (entry.has_root != nullptr && entry.has_root(root)) {
            return entry.kind;
        }
    }
    return FileKind::Unknown;
}

FileKind detect_file_kind(std::string_view file_name, std::string_view bytes) {
    const FileKind kind = detect_text_kind(file_name, bytes);
    if (kind != FileKind::Xml) {
        return kind;
    }
    // Parses the whole bytes, not only the start. A document with no root stays Xml, which is told
    // apart from Unknown.
    const XmlDocument document = parse_xml(bytes);
    return document.root ? xml_file_kind(*document.root) : FileKind::Xml;
}

std::string_view file_kind_name(FileKind kind) {
    if (const FileKindEntry* entry = file_kind_entry(kind)) {
        return entry->name;
    }
    // Xml and Unknown have no entry, so their names are given here.
    return kind == FileKind::Xml ? "XML" : "неизвестен";
}

const std::string& kinds_kiv_reads() {
    // Built once, on the first call; the initialisation of a function-local static runs once even
    // across threads. It lists every entry in table order.
    static const std::string sentence = [] {
        std::vector<std::string_view> listed;
        for (const FileKindEntry& entry : kinds) {
            listed.push_back(entry.listed_as);
        }
        return "Kiv чете: " + joined(listed, "и") + ".";
    }();
    return sentence;
}

// Only the entries with has_questions count, in table order. With "или" this gives "GIFT, Moodle
// XML или пакет QTI".
std::string kinds_with_questions(std::string_view last_joint) {
    std::vector<std::string_view> names;
    for (const FileKindEntry& entry : kinds) {
        if (entry.has_questions) {
            names.push_back(entry.name);
        }
    }
    return joined(names, last_joint);
}

} // namespace kiv::content::files
