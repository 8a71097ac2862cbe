#include "content/files/import.h"

#include "content/files/csv/csv_reader.h"
#include "content/files/gift/gift_reader.h"
#include "content/files/import_text.h"
#include "content/files/kiv/kiv_file.h"
#include "content/files/moodle/moodle_reader.h"
#include "content/files/qti/qti_reader.h"

#include <string>

namespace kiv::content::files {

namespace {

ReadResult unknown_kind(const std::string& file_name, SourcePosition where, std::string_view what) {
    return import_error(file_name, where,
                        std::string(what) + " " + std::string(kKindsKivReads) +
                            " Запишете теста в един от тези видове.");
}

ReadResult one_test_only(const std::string& file_name, FileKind kind) {
    return import_error(file_name, {},
                        "Файлът е " + std::string(file_kind_name(kind)) +
                            " и съдържа един тест; избор на въпрос (--question) има само за "
                            "файлове GIFT и Moodle XML. Махнете избора.");
}

} // namespace

ReadResult read_authored_test(const std::string& file_name, std::string_view bytes,
                              const QuestionSelector& selector) {
    if (file_too_large(bytes)) {
        return import_error(file_name, {}, file_too_large_message(bytes));
    }
    const FileKind kind = detect_text_kind(file_name, bytes);
    switch (kind) {
    case FileKind::KivToml:
        if (!selector.empty()) {
            return one_test_only(file_name, kind);
        }
        return read_kiv_file(bytes, file_name);
    case FileKind::Csv:
        if (!selector.empty()) {
            return one_test_only(file_name, kind);
        }
        return read_csv_test(file_name, bytes);
    case FileKind::Gift:
        return read_gift_test(file_name, bytes, selector);
    case FileKind::Xml: {
        const XmlDocument document = parse_xml(bytes);
        if (document.error) {
            return import_error(file_name, document.error->where, document.error->message);
        }
        const XmlNode& root = *document.root;
        switch (xml_file_kind(root)) {
        case FileKind::MoodleXml:
            return moodle_test_from_xml(file_name, root, selector);
        case FileKind::Qti:
            if (!selector.empty()) {
                return one_test_only(file_name, FileKind::Qti);
            }
            return qti_test_from_xml(file_name, root);
        default:
            break;
        }
        return unknown_kind(file_name, root.where,
                            "Файлът е XML с корен <" + root.name + ">, а Kiv не чете такъв вид.");
    }
    case FileKind::MoodleXml:
    case FileKind::Qti:
    case FileKind::Unknown:
        break;
    }
    return unknown_kind(file_name, {}, "Kiv не разпознава вида на този файл.");
}

} // namespace kiv::content::files
