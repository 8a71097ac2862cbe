#include "content/files/import.h"

#include "content/files/import_text.h"

#include <string>

namespace kiv::content::files {

namespace {

ReadResult unknown_kind(const std::string& file_name, SourcePosition where, std::string_view what) {
    return import_error(file_name, where,
                        std::string(what) + " " + kinds_kiv_reads() +
                            " Запишете теста в един от тези видове.");
}

ReadResult one_test_only(const std::string& file_name, const FileKindEntry& kind) {
    return import_error(file_name, {},
                        "Файлът е " + std::string(kind.name) +
                            " и съдържа един тест; избор на въпрос (--question) има само за "
                            "файлове " +
                            kinds_with_questions("и") + ". Махнете избора.");
}

// Only XML says its own encoding; every other kind is read as UTF-8, and is
// asked for again in UTF-8 as the kind it is.
std::string saved_as_utf16(const FileKindEntry& kind) {
    if (kind.kind == FileKind::Csv) {
        return "Файлът е в UTF-16, а таблицата се чете в UTF-8. Запишете го отново като "
               "„CSV UTF-8“.";
    }
    return "Файлът е в UTF-16, а " + std::string(kind.name) +
           " се чете в UTF-8. Запишете го отново в същия вид, с кодиране UTF-8 (в Notepad: "
           "„Запиши като“, „Кодиране: UTF-8“).";
}

} // namespace

ReadResult read_authored_test(const std::string& file_name, std::string_view bytes,
                              const QuestionSelector& selector) {
    if (file_too_large(bytes)) {
        return import_error(file_name, {}, file_too_large_message(bytes));
    }
    FileKind kind = detect_text_kind(file_name, bytes);
    if (kind == FileKind::Unknown) {
        return unknown_kind(file_name, {}, "Kiv не разпознава вида на този файл.");
    }
    if (kind != FileKind::Xml) {
        const FileKindEntry& entry = *file_kind_entry(kind);
        if (utf16_ascii(bytes.substr(0, 8))) {
            return import_error(file_name, {1, 1}, saved_as_utf16(entry));
        }
        if (!entry.has_questions && !selector.empty()) {
            return one_test_only(file_name, entry);
        }
        return entry.read_text(file_name, bytes, selector);
    }
    const XmlDocument document = parse_xml(bytes);
    if (document.error) {
        return import_error(file_name, document.error->where, document.error->message);
    }
    const XmlNode& root = *document.root;
    kind = xml_file_kind(root);
    if (kind == FileKind::Unknown) {
        return unknown_kind(file_name, root.where,
                            "Файлът е XML с корен <" + root.name + ">, а Kiv не чете такъв вид.");
    }
    const FileKindEntry& entry = *file_kind_entry(kind);
    if (!entry.has_questions && !selector.empty()) {
        return one_test_only(file_name, entry);
    }
    return entry.read_xml(file_name, root, selector);
}

} // namespace kiv::content::files
