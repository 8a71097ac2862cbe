/*
 * Sends a test file's bytes to the reader of the kind they turn out to be, or returns one error
 * telling the teacher what to do. The checks run in a fixed order: the size limit first, then kind
 * detection, then, for text kinds, the binary-file signatures and UTF-16. After that comes the
 * rule that only kinds with questions take a selector, and finally the kind's own reader. XML is
 * parsed here once, and its root element decides the kind before the matching reader gets the
 * parsed tree. Every error is a whole result built by import_error or stopped_at.
 */
#include "content/files/import.h"

#include "content/files/import_text.h"

#include <optional>
#include <string>

namespace kiv::content::files {

namespace {

// Appends the list from kinds_kiv_reads() to the given sentence. An unknown kind found by
// detection and an unknown XML root therefore end in the same list.
ReadResult unknown_kind(const std::string& file_name, SourcePosition where, std::string_view what) {
    return import_error(file_name, where,
                        std::string(what) + " " + kinds_kiv_reads() +
                            " Запишете теста в един от тези видове.");
}

// Used when a selector was given for a kind whose entry has no questions. The message names the
// kinds that do have questions, joined by "и".
ReadResult one_test_only(const std::string& file_name, const FileKindEntry& kind) {
    return import_error(file_name, {},
                        "Файлът е " + std::string(kind.name) +
                            " и съдържа един тест; избор на въпрос (--question) има само за "
                            "файлове " +
                            kinds_with_questions("и") + ". Махнете избора.");
}

// Only XML says its own encoding, and a table in UTF-16 is what Excel of
// every age saves as "Unicode text"; every other kind is read as UTF-8, and
// is asked for again in UTF-8 as the kind it is.
std::string saved_as_utf16(const FileKindEntry& kind) {
    return "Файлът е в UTF-16 („Unicode“), а " + std::string(kind.name) +
           " се чете в UTF-8. Запишете го отново в същия вид, с кодиране UTF-8 (в Notepad: "
           "„Запиши като“, „Кодиране: UTF-8“).";
}

// UTF-16 text, with or without its byte order mark, as UTF-8; surrogate
// pairs joined, a lone one as U+FFFD.
std::string utf8_from_utf16(std::string_view bytes) {
    // Without a byte order mark, the order is guessed from the first byte. Text that starts with
    // an ASCII character has a zero high byte, and big-endian order puts that byte first (00 41
    // for "A").
    bool big_endian = bytes.size() >= 2 && bytes[0] == '\0';
    // A byte order mark settles the order outright. It is then dropped so that it does not become
    // the first character of the text.
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        big_endian = bytes[0] == '\xFE';
        bytes.remove_prefix(2);
    }
    // Reads the 16-bit unit that starts at byte i; the loop keeps i + 1 inside the text.
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return big_endian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    out.reserve(bytes.size());
    // Steps two bytes at a time, so an odd last byte has no partner and is left out.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t code = unit(i);
        // A high surrogate followed by a low one becomes one code point, and both units are used
        // up. For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        // Encodes in one to four bytes, chosen by range. U+0430 is below 0x800 and gives 0xC0 |
        // 0x10 = 0xD0, then 0x80 | 0x30 = 0xB0.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// A file of another program taken for a table by its extension or for want
// of any other kind: told what it is and how to get a table out of it.
std::optional<std::string> not_a_text(std::string_view bytes) {
    // The saving advice is added to the ZIP and old Office messages; the PDF message has its own
    // advice instead.
    const std::string table = " В Excel: „Запиши като“, „CSV UTF-8 (разделен със запетаи)“ или, "
                              "в по-стар Excel, „Текст в Unicode (*.txt)“, и дайте на Kiv "
                              "записания файл.";
    // Each signature is compared only at the start of the file; a file that matches none gives
    // nothing, and reading goes on.
    if (bytes.substr(0, 4) == "PK\x03\x04")
        return "Файлът е архив ZIP (такива са и файловете .xlsx и .docx на Office), а не "
               "текст." +
               table;
    if (bytes.substr(0, 8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")
        return "Файлът е документ на стар Office (.xls или .doc), а не текст." + table;
    if (bytes.substr(0, 5) == "%PDF-")
        return std::string("Файлът е PDF, а не текст. Запишете теста като таблица или в "
                           "някой от видовете, които Kiv чете.");
    return std::nullopt;
}

} // namespace

ReadResult read_authored_test(const std::string& file_name, std::string_view bytes,
                              const QuestionSelector& selector) {
    // The size limit comes before detection, so an oversized file is never scanned or decoded.
    if (file_too_large(bytes)) {
        return import_error(file_name, {}, file_too_large_message(bytes));
    }
    FileKind kind = detect_text_kind(file_name, bytes);
    if (kind == FileKind::Unknown) {
        return unknown_kind(file_name, {}, "Kiv не разпознава вида на този файл.");
    }
    // Every kind but XML is read from the raw text; XML is parsed further down.
    if (kind != FileKind::Xml) {
        const FileKindEntry& entry = *file_kind_entry(kind);
        // The binary signatures are checked only for CSV, the kind that, per not_a_text's comment,
        // a foreign file is taken for by its extension or for want of any other kind.
        if (kind == FileKind::Csv) {
            if (auto what = not_a_text(bytes)) {
                return import_error(file_name, {}, *what);
            }
        }
        if (utf16_ascii(bytes.substr(0, 8))) {
            if (kind == FileKind::Csv) {
                return entry.read_text(file_name, utf8_from_utf16(bytes), selector);
            }
            return import_error(file_name, {1, 1}, saved_as_utf16(entry));
        }
        // A selector given for a kind that holds one test is refused with an error rather than
        // ignored.
        if (!entry.has_questions && !selector.empty()) {
            return one_test_only(file_name, entry);
        }
        return entry.read_text(file_name, bytes, selector);
    }
    const XmlDocument document = parse_xml(bytes);
    // A parse error ends the read at its place, with the note that more errors may follow.
    if (document.error) {
        return stopped_at(file_name, document.error->where, document.error->message);
    }
    const XmlNode& root = *document.root;
    // The kind of an XML file is told by its root element, not by the file's name.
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
