/*
 * Loads and decodes the pictures a laid-out test names, for load_test_pictures. PictureLoader
 * walks the items' picture names and resolves each one in one of two ways: to bytes carried by the
 * test file, or to a cleaned relative path read through FileAccess. Each distinct picture is
 * decoded once, cached by path or by the carried buffer's address. A decode first refuses a JPEG
 * with too many scans or a GIF with too many frames. It then asks the decoder to stay within the
 * per-picture pixel limit and within what is left of the test's pixel budget, which a success
 * lowers. Each failure becomes a LoadError for the test file at the name's position, and errors()
 * hands them over after load.
 */
#include "content/files/pictures.h"

#include "base/twips.h"
#include "content/files/limits.h"
#include "content/files/picture_work.h"
#include "content/files/text_checks.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>

namespace kiv::content::files {
namespace {

// First entry of the flag list whenever the test stores no picture header of its own.
const char* const default_picture_header = "Utochnenie dali ima grafika - 30 br";

// Holds references to the file name, file access and decoder it is given, so it must not outlive
// them; load_test_pictures keeps it within one call.
class PictureLoader {
public:
    PictureLoader(const std::string& file, const FileAccess& files,
                  const base::PictureDecoder& decoder)
        : m_file(file), m_files(files), m_decoder(decoder) {}

    // Items run from 1 to picture_names.size() - 1, and the same index picks the slot in
    // content.Graphika, so entry 0 of picture_names is never read. An item whose picture fails
    // keeps its slot as it was, and the loop goes on with the next item.
    void load(const AuthoredTest& test, LaidOutTest& laid_out) {
        std::map<std::string, base::Picture> decoded;
        std::map<const void*, base::Picture> decoded_carried;
        // One budget for the whole test, shared by every decode below and lowered only by
        // decode_picture on success; a cached picture reused by another item costs nothing more.
        std::int64_t pixels_left = limits::test_picture_pixels;
        TestContent& content = laid_out.content;
        const std::size_t items = laid_out.picture_names.size() - 1;
        for (std::size_t k = 1; k <= items; ++k) {
            const auto [name, where, carried] = laid_out.picture_names[k];
            if (name == nullptr || name->empty())
                continue;
            base::Picture picture;
            if (carried != nullptr) {
                // Carried by the test file: the same checks as a file beside it.
                if (const auto it = decoded_carried.find(carried); it != decoded_carried.end()) {
                    picture = it->second;
                } else {
                    // A carried buffer over the byte limit is refused before any scan count or
                    // decode, with the same message a file beside the test gets for the TooLarge
                    // status.
                    picture = carried->size() > limits::picture_bytes
                                  ? too_large(*name, where)
                                  : decode_picture(*name, *carried, where, pixels_left);
                    // Failures are not cached, so the same carried buffer named by a later item is
                    // tried again and its error is said again; the same holds for paths below.
                    if (!picture)
                        continue;
                    decoded_carried.emplace(carried, picture);
                }
            } else if (const auto path = picture_path(*name, where); !path) {
                continue;
            } else if (const auto it = decoded.find(*path); it != decoded.end()) {
                picture = it->second;
            } else {
                picture = load_picture(*name, *path, where, pixels_left);
                if (!picture)
                    continue;
                decoded.emplace(*path, picture);
            }
            PictureSlot& slot = content.Graphika[k];
            slot.picture = picture;
            // The slot's size is kept in twips, converted from the decoded picture's pixel width
            // and height.
            slot.width = base::pixels_to_twips(picture->width);
            slot.height = base::pixels_to_twips(picture->height);
        }
        // Flags: as stored, or one per item that has a picture.
        std::vector<std::string> flags{test.store.picture_header.value_or(default_picture_header)};
        // Stored flags are copied as they stand, whatever their count compared with the items;
        // otherwise one "1" or "0" per item, read from the slots filled above, so this must come
        // after the loop.
        if (test.store.picture_flags) {
            flags.insert(flags.end(), test.store.picture_flags->begin(),
                         test.store.picture_flags->end());
        } else {
            for (std::size_t k = 1; k <= items; ++k)
                flags.emplace_back(content.Graphika[k].picture ? "1" : "0");
        }
        content.Spis_graf = TextList(std::move(flags));
    }

    // Moves the collected errors out, so it is meant to be called once, after load.
    std::vector<LoadError> errors() { return std::move(m_errors); }

private:
    // Every error names the test file given to the constructor, with the position of the picture's
    // name in it.
    void error(SourcePosition where, std::string message) {
        m_errors.push_back({m_file, where, std::move(message)});
    }

    // A picture's name: relative to the test's folder and staying inside it.
    // Gives the path with '/' between its parts, or nothing after an error.
    std::optional<std::string> picture_path(const std::string& name, SourcePosition where) {
        std::string path = name;
        // Backslashes count as separators too, so a name written with Windows separators resolves
        // to the same path.
        std::replace(path.begin(), path.end(), '\\', '/');
        // A leading '/' or any ':' (as in "C:/x.png") counts as absolute. front() needs a
        // non-empty name, which load ensures by skipping empty ones.
        const bool absolute = path.front() == '/' || path.find(':') != std::string::npos;
        if (absolute) {
            error(where, "Пътят до картината „" + name +
                             "“ е абсолютен. Сложете картината в папката на теста (или в "
                             "папка под нея) и напишете пътя спрямо теста, например "
                             "„картини/връх.png“.");
            return std::nullopt;
        }
        std::string clean;
        std::size_t start = 0;
        // Using <= visits the part after the last '/'. For example, "pics/./a.png" gives the parts
        // "pics", "." and "a.png", and so the path "pics/a.png". Any ".." is refused outright,
        // even in "a/../b.png", which would stay inside the folder.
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
        // A name of only separators and dots, such as "./" or "/.", cleans to an empty path and is
        // refused here, as is a path with control characters.
        if (clean.empty() || has_control(clean, false)) {
            error(where, "Пътят до картината „" + name +
                             "“ не е име на файл. Напишете името на файла с картината.");
            return std::nullopt;
        }
        return clean;
    }

    base::Picture load_picture(const std::string& name, const std::string& path,
                               SourcePosition where, std::int64_t& pixels_left) {
        // FileAccess reads at most the per-picture byte limit and reports why a file cannot be
        // used; every status but Read becomes its own error and nullptr, and only Read reaches
        // decode_picture.
        const FileAccess::Result file = m_files.read(path, limits::picture_bytes);
        switch (file.status) {
        case FileAccess::Status::Read:
            break;
        case FileAccess::Status::Missing:
            error(where, "Картината „" + name +
                             "“ липсва. Сложете файла до теста или поправете името му "
                             "(главните и малките букви имат значение).");
            return nullptr;
        case FileAccess::Status::Folder:
            error(where,
                  "„" + name + "“ е папка, а не картина. Напишете пътя до самия файл с картината.");
            return nullptr;
        case FileAccess::Status::NotAFile:
            error(where, "„" + name +
                             "“ не е обикновен файл (а канал, устройство или гнездо). Сложете на "
                             "негово място файла с картината.");
            return nullptr;
        case FileAccess::Status::TooLarge:
            return too_large(name, where);
        case FileAccess::Status::Outside:
            error(where, "Картината „" + name +
                             "“ е връзка към файл извън папката на теста. Копирайте самата "
                             "картина в папката на теста.");
            return nullptr;
        case FileAccess::Status::OtherCase:
            error(where, "Картината „" + name +
                             "“ е записана в теста с други главни и малки "
                             "букви: файлът се казва „" +
                             file.stored_path +
                             "“. Напишете името точно така, за да се отваря тестът еднакво в "
                             "Windows и в Linux.");
            return nullptr;
        case FileAccess::Status::Unreadable:
            error(where, "Картината „" + name +
                             "“ не може да се прочете. Проверете правата за достъп до файла и "
                             "до папките по пътя към него.");
            return nullptr;
        }
        return decode_picture(name, file.bytes, where, pixels_left);
    }

    base::Picture too_large(const std::string& name, SourcePosition where) {
        // The limit is shown in whole MiB, rounded down by the integer division.
        error(where, "Картината „" + name + "“ е по-голяма от " +
                         std::to_string(limits::picture_bytes / (1024 * 1024)) +
                         " MiB. Запишете я по-малка.");
        return nullptr;
    }

    // The bytes of a picture within the size limit, decoded within the limits
    // of the work and of the pixels left to the test.
    base::Picture decode_picture(const std::string& name, std::span<const std::uint8_t> bytes,
                                 SourcePosition where, std::int64_t& pixels_left) {
        // jpeg_scans and gif_frames both give 0 for bytes of another format, so both checks run on
        // every picture and let through any that is neither a JPEG nor a GIF.
        if (const std::size_t scans = jpeg_scans(bytes); scans > limits::picture_scans) {
            error(where, "Картината „" + name + "“ е JPEG с " + std::to_string(scans) +
                             " прохода (scans), а най-много са " +
                             std::to_string(limits::picture_scans) +
                             ". Запишете я отново като обикновен JPEG или като PNG.");
            return nullptr;
        }
        if (const std::size_t frames = gif_frames(bytes); frames > limits::picture_frames) {
            error(where, "Картината „" + name + "“ е GIF с " + std::to_string(frames) +
                             " кадъра, а най-много са " + std::to_string(limits::picture_frames) +
                             " (Kiv показва само първия). Запишете я като картина с един кадър, "
                             "например PNG.");
            return nullptr;
        }
        // most is the tighter of the per-picture limit and the test's remaining budget. For
        // example, with 100000 pixels left and a larger per-picture limit, a 400 × 300 picture
        // (120000 pixels) is refused.
        const std::int64_t most = std::min(limits::picture_pixels, pixels_left);
        const base::PictureDecoder::Result r = m_decoder.decode(bytes, most);
        switch (r.outcome) {
        case base::PictureDecoder::Outcome::Decoded:
            // The decoder's report is checked again: the sizes must be positive, their product
            // must fit in most, and the pixel buffer must hold exactly width × height entries.
            // Otherwise the break leads to the damaged-picture message.
            if (r.picture && r.picture->width > 0 && r.picture->height > 0 &&
                static_cast<std::int64_t>(r.picture->width) * r.picture->height <= most &&
                r.picture->pixels.size() == static_cast<std::size_t>(r.picture->width) *
                                                static_cast<std::size_t>(r.picture->height)) {
                pixels_left -= static_cast<std::int64_t>(r.picture->width) * r.picture->height;
                return r.picture;
            }
            break;
        case base::PictureDecoder::Outcome::NotAPicture:
            error(where, "„" + name +
                             "“ не е картина в PNG, JPEG, BMP или GIF. Запишете я "
                             "в един от тези формати.");
            return nullptr;
        case base::PictureDecoder::Outcome::TooManyPixels:
            // most is below the per-picture limit only when the test's remaining budget is the
            // tighter one, so the message then names the test-wide total rather than the
            // single-picture limit.
            error(where, "Картината „" + name + "“ е " + std::to_string(r.width) + " × " +
                             std::to_string(r.height) + " точки, а " +
                             (most < limits::picture_pixels
                                  ? "всички картини на теста заедно може да имат най-много " +
                                        std::to_string(limits::test_picture_pixels) + " точки"
                                  : "една картина може да има най-много " +
                                        std::to_string(limits::picture_pixels) + " точки") +
                             ". Намалете размера ѝ.");
            return nullptr;
        case base::PictureDecoder::Outcome::Damaged:
            // Falls through to the same damaged-picture message as a Decoded result that failed
            // the checks above.
            break;
        }
        error(where, "Картината „" + name +
                         "“ е повредена и не може да се покаже. Запишете "
                         "я отново с програма за картини.");
        return nullptr;
    }

    const std::string& m_file;
    const FileAccess& m_files;
    const base::PictureDecoder& m_decoder;
    std::vector<LoadError> m_errors;
};

} // namespace

std::vector<LoadError> load_test_pictures(const AuthoredTest& test, LaidOutTest& laid_out,
                                          const std::string& file_name, const FileAccess& files,
                                          const base::PictureDecoder& decoder) {
    // When the decoder wants no pictures, load never runs, so the slots and the flag list are left
    // as they were and no error is given.
    if (!decoder.wants_pictures())
        return {};
    PictureLoader loader(file_name, files, decoder);
    loader.load(test, laid_out);
    return loader.errors();
}

} // namespace kiv::content::files
