/*
 * Reads a QTI content package from ZIP bytes. read_qti_package opens the archive and parses
 * imsmanifest.xml. read_package_items then walks its item resources in manifest order, reading and
 * parsing each one, keeping those with a matchInteraction and putting everything it cannot read
 * into one ErrorList. One kept item is chosen by select_question over the items' titles, parsed
 * again, and turned into a test by qti_test_from_xml. That call gets a PackagePictures, which
 * resolves picture addresses to archive entries relative to the item's folder. A test read after
 * any error comes back only as partial, with all the errors merged.
 */
#include "content/files/qti/qti_package.h"

#include "content/files/import_select.h"
#include "content/files/import_text.h"
#include "content/files/limits.h"
#include "content/files/moodle/moodle_html.h"
#include "content/files/qti/qti_reader.h"
#include "content/files/zip/zip_archive.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kiv::content::files {
namespace {

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The folder part of an entry's name, with its '/': "items/" of
// "items/q.xml", "" of "q.xml".
std::string folder_of(std::string_view name) {
    const auto slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

// A relative address from a file in `folder` as the name of an entry: "."
// parts dropped, ".." taking a folder back; nothing when it is absolute or
// leads above the package's root.
std::optional<std::string> entry_name(const std::string& folder, std::string_view address) {
    // Backslashes and ':' are refused, not converted. For example, from folder "items/",
    // "../img/a.png" gives the parts "items", "img" and "a.png" with "items" popped, so the name
    // is "img/a.png". "../../a.png" pops "items", then meets ".." with no parts left and gives
    // nothing.
    if (address.empty() || address.front() == '/' || address.find(':') != std::string_view::npos ||
        address.find('\\') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    const std::string path = folder + std::string(address);
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string name;
    for (const auto& part : parts)
        name += (name.empty() ? "" : "/") + part;
    return name;
}

// The pictures of an item in the package, each entry read once.
class PackagePictures : public ItemPictures {
public:
    // Resolves addresses against the folder of one item's entry and caches the bytes it reads, so
    // it lives as long as that item is being read.
    PackagePictures(ZipArchive& archive, std::string folder)
        : m_archive(archive), m_folder(std::move(folder)) {}

    void give(std::string_view address, SourcePosition where, AuthoredPair& pair,
              AuthoredTestBuilder& builder) override {
        // Remote addresses and inline data addresses are refused before any lookup, as they can
        // never be archive entries.
        if (address.find("://") != std::string_view::npos || address.substr(0, 5) == "data:") {
            builder.error(where, "Картината „" + std::string(address) +
                                     "“ не е в пакета, а Kiv не взема картини от интернет. "
                                     "Сложете файла с картината в пакета.");
            return;
        }
        // The address is percent-decoded before it is resolved, so an escaped character in an src
        // or data attribute matches the entry's name as stored.
        const auto name = entry_name(m_folder, percent_decoded(address));
        if (!name) {
            builder.error(where, "Пътят до картината „" + std::string(address) +
                                     "“ излиза извън пакета. Сложете картината в пакета и "
                                     "напишете пътя спрямо въпроса.");
            return;
        }
        // Entries are looked up by exact name, so a difference in letter case is reported as a
        // missing file.
        const ZipArchive::Entry* entry = m_archive.find(*name);
        if (entry == nullptr) {
            builder.error(where, "В пакета няма файл „" + *name +
                                     "“, а въпросът го показва като картина. Сложете картината в "
                                     "пакета или поправете името (главните и малките букви имат "
                                     "значение).");
            return;
        }
        auto found = m_read.find(entry);
        if (found == m_read.end()) {
            // Read with the picture byte limit. A failed read is not cached, so the same entry
            // named again is read and reported again.
            auto bytes = m_archive.read(*entry, limits::picture_bytes);
            if (auto* message = std::get_if<std::string>(&bytes)) {
                builder.error(where, *message);
                return;
            }
            found = m_read
                        .emplace(entry, std::make_shared<const std::vector<std::uint8_t>>(
                                            std::move(std::get<std::vector<std::uint8_t>>(bytes))))
                        .first;
        }
        // The pair gets the entry's name as the picture name, and the shared buffer as its carried
        // bytes, so every pair showing one entry holds the same buffer.
        pair.picture = *name;
        pair.picture_where = where;
        pair.carried_picture = found->second;
    }

private:
    ZipArchive& m_archive;
    std::string m_folder;
    // Keyed by the address of the entry inside m_archive, each entry read once for all the pairs
    // that show it.
    std::map<const ZipArchive::Entry*, Bytes> m_read;
};

bool has_match_interaction(const XmlNode& node) {
    std::vector<const XmlNode*> found;
    // find_all collects every such element below node; only whether any was found matters here.
    find_all(node, "matchInteraction", found);
    return !found.empty();
}

// What a ZIP without a manifest is likely to be, for the teacher who chose
// the wrong file.
std::string not_a_package(const ZipArchive& archive) {
    // Every entry is checked. Any name under "xl/" means Excel, otherwise any under "word/" means
    // Word, otherwise a "mimetype" entry means LibreOffice. Excel wins when both folders appear.
    std::string sentence = "Архивът няма imsmanifest.xml, значи не е пакет на QTI. ";
    bool excel = false, word = false;
    for (const auto& entry : archive.entries()) {
        excel = excel || entry.name.starts_with("xl/");
        word = word || entry.name.starts_with("word/");
    }
    if (excel)
        return sentence + "Това е работна книга на Excel: запишете листа като CSV UTF-8 (в по-"
                          "старите Excel: „CSV (разделители запетаи)“) и отворете него.";
    if (word)
        return sentence + "Това е документ на Word, а Kiv не чете документи.";
    if (archive.find("mimetype") != nullptr)
        return sentence + "Това е документ на LibreOffice: запишете таблицата като CSV "
                          "(UTF-8) и отворете него.";
    return sentence + "Изнесете въпроса от системата за обучение като пакет QTI 2.1 или 2.2 "
                      "(„IMS content package“).";
}

// The bytes are kept so that the chosen item is parsed again without reading it from the archive
// again.
struct Item {
    std::string entry;
    std::string title;
    std::vector<std::uint8_t> bytes;
    // An item before it could not be read.
    bool after_a_wrong_one = false;
};

// The manifest's items that hold a matching question, read whole.
struct PackageItems {
    std::vector<Item> items;
    // QTI items the manifest names, matching or not.
    std::size_t counted = 0;
    // Reading ended before the last resource: too many errors or items.
    bool stopped = false;
};

// Every QTI item the manifest names, in its order. A resource or an item that
// cannot be read is said in `errors` and passed over; the next ones are read
// as usual.
PackageItems read_package_items(ZipArchive& archive, const XmlNode& manifest,
                                const std::string& file_name, const std::string& manifest_name,
                                ErrorList& errors) {
    // Only resources whose type starts with imsqti_item_xmlv2p count; any other resource is
    // skipped without counting and without error.
    std::vector<const XmlNode*> resources;
    find_all(manifest, "resource", resources);
    PackageItems read;
    bool wrong_seen = false;
    for (const XmlNode* resource : resources) {
        const std::string* type = resource->attribute("type");
        if (type == nullptr || !type->starts_with("imsqti_item_xmlv2p"))
            continue;
        // Checked before counting each item resource, so stopped tells that at least one item
        // resource was left unread.
        if (errors.full()) {
            read.stopped = true;
            break;
        }
        // counted passes the limit on the first item resource beyond it, matching or not. With a
        // limit of 100, the 101st item resource stops reading.
        if (++read.counted > limits::questions_per_file) {
            errors.add({manifest_name, resource->where,
                        "Пакетът има повече от " + std::to_string(limits::questions_per_file) +
                            " въпроса. Разделете го на няколко пакета."});
            read.stopped = true;
            break;
        }
        const std::string* href = resource->attribute("href");
        // The href is resolved from the package's root; a resource without href, or with one that
        // leaves the package, is reported like a missing entry, with an empty name in the message
        // when href is absent.
        const auto name = href ? entry_name("", percent_decoded(*href)) : std::nullopt;
        const ZipArchive::Entry* entry = name ? archive.find(*name) : nullptr;
        if (entry == nullptr) {
            errors.add({manifest_name, resource->where,
                        "Ресурсът назовава файла „" + (href ? *href : std::string()) +
                            "“, а в пакета няма такъв. Изнесете пакета отново или поправете "
                            "атрибута href."});
            // wrong_seen stays set for every later item, which marks each of them
            // after_a_wrong_one.
            wrong_seen = true;
            continue;
        }
        auto item_bytes = archive.read(*entry, limits::file_bytes);
        if (auto* message = std::get_if<std::string>(&item_bytes)) {
            errors.add({file_name, {}, *message});
            wrong_seen = true;
            continue;
        }
        const auto& data = std::get<std::vector<std::uint8_t>>(item_bytes);
        // Kept, as the entries read count towards the package's limit: the
        // one chosen is parsed again rather than read again.
        const XmlDocument item =
            parse_xml(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        if (item.error) {
            // The error names the item inside the package, as "package/folder/item.xml".
            errors.add({file_name + "/" + *name, item.error->where,
                        stopped_here(item.error->message, item.error->where)});
            wrong_seen = true;
            continue;
        }
        // An item with another root or without a matchInteraction is passed over without error,
        // but it has already been counted towards the limit and towards counted.
        if (!is_qti_root(*item.root) || !has_match_interaction(*item.root))
            continue;
        const std::string* title = item.root->attribute("title");
        // The title is trimmed and made one line; an absent title gives an empty name, which
        // select_question sees like any other.
        read.items.push_back({*name, title ? one_line(std::string(trim(*title))) : std::string(),
                              std::move(std::get<std::vector<std::uint8_t>>(item_bytes)),
                              wrong_seen});
    }
    return read;
}

// The test of the chosen item, its pictures taken from the package.
ReadResult read_package_item(ZipArchive& archive, const Item& item, const std::string& item_file) {
    const auto& data = item.bytes;
    // The kept bytes are parsed a second time. Errors here name item_file, and the test's pictures
    // resolve from the folder of the item's entry.
    const XmlDocument document =
        parse_xml(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (document.error)
        return stopped_at(item_file, document.error->where, document.error->message);
    PackagePictures pictures(archive, folder_of(item.entry));
    ReadResult read = qti_test_from_xml(item_file, *document.root, pictures);
    read.test_file = item_file;
    return read;
}

// The errors of the other items before the chosen one's, which then counts
// only as a partial test.
ReadResult after_wrong_items(ErrorList& errors, bool stopped, ReadResult read) {
    // The chosen item's errors join the package's in the same ErrorList, after them, so one limit
    // covers both.
    for (LoadError& e : read.errors)
        errors.add(std::move(e));
    ReadResult result;
    result.errors = errors.take(stopped);
    result.test_file = read.test_file;
    // Whether the chosen item read fully or partly, the result holds it only as a partial test.
    if (read.test)
        result.partial = std::move(read.test);
    else if (read.partial)
        result.partial = std::move(read.partial);
    return result;
}

} // namespace

bool looks_like_zip(std::string_view bytes) {
    // The two ZIP signatures: a local file header, which opens an archive with entries, and the
    // end-of-central-directory record, which opens an empty archive.
    return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4) ||
           bytes.substr(0, 4) == std::string_view("PK\x05\x06", 4);
}

ReadResult read_qti_package(const std::string& file_name, std::string_view bytes,
                            const QuestionSelector& selector) {
    auto opened = ZipArchive::open(bytes);
    if (auto* message = std::get_if<std::string>(&opened))
        return import_error(file_name, {}, *message);
    ZipArchive& archive = std::get<ZipArchive>(opened);
    // The manifest is looked up only at the archive's root, by its exact name.
    const ZipArchive::Entry* manifest_entry = archive.find("imsmanifest.xml");
    if (manifest_entry == nullptr)
        return import_error(file_name, {}, not_a_package(archive));
    const std::string manifest_name = file_name + "/imsmanifest.xml";
    auto manifest_bytes = archive.read(*manifest_entry, limits::file_bytes);
    if (auto* message = std::get_if<std::string>(&manifest_bytes))
        return import_error(file_name, {}, *message);
    const auto& manifest_data = std::get<std::vector<std::uint8_t>>(manifest_bytes);
    const XmlDocument manifest = parse_xml(std::string_view(
        reinterpret_cast<const char*>(manifest_data.data()), manifest_data.size()));
    if (manifest.error)
        return stopped_at(manifest_name, manifest.error->where, manifest.error->message);

    ErrorList errors(file_name);
    PackageItems read =
        read_package_items(archive, *manifest.root, file_name, manifest_name, errors);
    const auto& items = read.items;
    // Taken before an item is chosen, so it counts only the errors met while reading the package's
    // items.
    const bool failed = !errors.empty();
    const auto only_errors = [&] {
        ReadResult result;
        result.errors = errors.take(read.stopped);
        return result;
    };
    // When no item matches, earlier errors alone are given if there are any. Otherwise the message
    // tells apart a manifest naming no QTI item (counted is 0) from items that all lack a
    // matchInteraction.
    if (items.empty()) {
        if (failed)
            return only_errors();
        return import_error(manifest_name, manifest.root->where,
                            read.counted == 0 ? std::string("Пакетът не назовава нито един въпрос "
                                                            "на QTI 2.1 или 2.2 (ресурс от вид "
                                                            "imsqti_item_xmlv2p1 или "
                                                            "imsqti_item_xmlv2p2). Изнесете "
                                                            "въпрос за свързване.")
                                              : no_matching_question_message(read.counted));
    }
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.title);
    std::string error;
    const auto chosen = select_question(names, selector, error);
    if (!chosen)
        return failed ? only_errors() : import_error(file_name, {}, error);
    const Item& item = items[*chosen];
    // An item after one that could not be read may not be the one meant,
    // unless it was chosen by its title.
    if (read.stopped ||
        (item.after_a_wrong_one && (selector.empty() || names[*chosen] != selector.text)))
        return only_errors();
    ReadResult test = read_package_item(archive, item, file_name + "/" + item.entry);
    // The question is numbered from 1 when the package has more than one matching item, and 0 when
    // there is only one.
    test.question = names.size() > 1 ? *chosen + 1 : 0;
    if (!failed)
        return test;
    return after_wrong_items(errors, read.stopped, std::move(test));
}

} // namespace kiv::content::files
