#include "content/files/kiv/picture_names.h"

#include "content/files/import_text.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace kiv::content::files {
namespace picture_names {

// A Bulgarian letter, А to я (U+0410 to U+044F), as its two UTF-8 bytes:
// the letters whose case lower_case knows, so that names compared in lower
// case are compared as Windows compares them.
bool is_bulgarian_letter(unsigned char first, unsigned char second) {
    return (first == 0xD0 && second >= 0x90 && second <= 0xBF) ||
           (first == 0xD1 && second >= 0x80 && second <= 0x8F);
}

bool is_kept_ascii(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

bool is_edge(char c) {
    return c == '.' || c == '_' || c == '-';
}

// Bytes of the UTF-8 sequence a lead byte starts; 1 for a byte that starts
// none, so that a broken sequence costs one replacement a byte at most.
std::size_t sequence_length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    return 1;
}

std::string trimmed_edges(std::string text) {
    std::size_t start = 0;
    while (start < text.size() && is_edge(text[start]))
        ++start;
    std::size_t end = text.size();
    while (end > start && is_edge(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// The part of a carried name after its last folder.
std::string_view last_part(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

} // namespace picture_names

std::string file_name_part(std::string_view text, std::size_t most_characters) {
    using namespace picture_names;
    std::string part;
    std::size_t characters = 0;
    bool replaced = false; // the last character written is a '_' put in for others
    for (std::size_t i = 0; i < text.size() && characters < most_characters;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (is_kept_ascii(text[i])) {
                part += text[i];
                ++characters;
                replaced = false;
            } else if (!replaced) {
                part += '_';
                ++characters;
                replaced = true;
            }
            ++i;
            continue;
        }
        if (i + 1 < text.size() &&
            is_bulgarian_letter(lead, static_cast<unsigned char>(text[i + 1]))) {
            part.append(text.substr(i, 2));
            ++characters;
            replaced = false;
            i += 2;
            continue;
        }
        std::size_t length = sequence_length(lead);
        for (std::size_t k = 1; k < length; ++k)
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                length = k;
        if (!replaced) {
            part += '_';
            ++characters;
            replaced = true;
        }
        i += length;
    }
    return trimmed_edges(std::move(part));
}

bool is_device_name(std::string_view name) {
    // Windows reads the name up to its first dot, and spaces before it.
    std::string base = lower_case(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    static constexpr std::array devices{"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"};
    if (std::find(devices.begin(), devices.end(), base) != devices.end())
        return true;
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
           base[3] >= '0' && base[3] <= '9';
}

std::string_view picture_extension(std::span<const std::uint8_t> bytes) {
    const auto starts = [&](std::initializer_list<std::uint8_t> head) {
        return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
    };
    if (starts({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}))
        return ".png";
    if (starts({0xFF, 0xD8, 0xFF}))
        return ".jpg";
    if (starts({'G', 'I', 'F', '8'}))
        return ".gif";
    if (starts({'B', 'M'}))
        return ".bmp";
    return {};
}

std::string FolderNames::give(const std::string& stem, std::string_view extension) {
    std::string name = stem + std::string(extension);
    for (int counter = 2; !m_given.insert(lower_case(name)).second; ++counter)
        name = stem + "-" + std::to_string(counter) + std::string(extension);
    return name;
}

std::string picture_folder_name(std::string_view out_stem) {
    // Short enough that the folder and a picture's name fit well within the
    // path lengths Windows programs take.
    const std::string stem = file_name_part(out_stem, 40);
    return stem.empty() ? std::string("картини") : stem + "-картини";
}

namespace picture_names {

// Characters of a picture's name before its extension: enough to tell a
// teacher which it is.
constexpr std::size_t stem_characters = 40;

// The name a carried picture is written under: its own name made safe, with
// the extension its bytes call for; else its pair's phrase; else its number.
std::pair<std::string, std::string> stem_and_extension(const AuthoredPair& pair, std::size_t number,
                                                       const std::vector<std::uint8_t>& bytes) {
    const std::string_view carried = last_part(pair.picture);
    const std::size_t dot = carried.rfind('.');
    std::string extension(picture_extension(bytes));
    if (extension.empty() && dot != std::string_view::npos) {
        const std::string own = lower_case(file_name_part(carried.substr(dot + 1), 8));
        if (!own.empty())
            extension = "." + own;
    }
    std::string stem = file_name_part(carried.substr(0, dot), stem_characters);
    if (carried.starts_with("data:"))
        stem.clear();
    if (stem.empty())
        stem = file_name_part(pair.left, stem_characters);
    if (stem.empty())
        stem = "картина-" + std::to_string(number);
    if (is_device_name(stem))
        stem.insert(std::min(stem.find('.'), stem.size()), "_");
    return {stem, extension};
}

} // namespace picture_names

std::vector<PictureFile> take_carried_pictures(AuthoredTest& test, const std::string& folder) {
    FolderNames names;
    std::vector<PictureFile> files;
    // A picture carried twice, by the same bytes, is written once.
    const auto by_bytes = [](const std::vector<std::uint8_t>* a,
                             const std::vector<std::uint8_t>* b) { return *a < *b; };
    std::map<const std::vector<std::uint8_t>*, std::size_t, decltype(by_bytes)> written(by_bytes);
    for (std::size_t k = 0; k < test.pairs.size(); ++k) {
        AuthoredPair& pair = test.pairs[k];
        if (!pair.carried_picture)
            continue;
        auto found = written.find(pair.carried_picture.get());
        if (found == written.end()) {
            const auto [stem, extension] =
                picture_names::stem_and_extension(pair, k + 1, *pair.carried_picture);
            files.push_back({names.give(stem, extension), pair.carried_picture});
            found = written.emplace(pair.carried_picture.get(), files.size() - 1).first;
        }
        pair.picture = folder + "/" + files[found->second].name;
        pair.carried_picture.reset();
    }
    return files;
}

} // namespace kiv::content::files
