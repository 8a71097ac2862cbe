// libFuzzer target: the reader of QTI content packages, its ZIP reader over
// zlib and the QTI importer over libxml2, as in the Linux program. Every
// entry of an archive that opens is also read, so that the inflating and the
// limits on it are fuzzed whatever the manifest says.
#include "content/files/limits.h"
#include "content/files/qti/qti_package.h"
#include "content/files/zip/zip_archive.h"
#include "import_fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv::content::files;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Errors in an item of the package name it after the package's name,
    // which check allows.
    const std::string file = "fuzz.zip";
    fuzz::check(read_qti_package(file, bytes, {}), file);
    auto opened = ZipArchive::open(bytes);
    if (auto* archive = std::get_if<ZipArchive>(&opened)) {
        for (const auto& entry : archive->entries()) {
            fuzz::require(!bad_zip_name(entry.name), "names checked");
            const auto read = archive->read(entry, limits::picture_bytes);
            if (const auto* entry_bytes = std::get_if<std::vector<std::uint8_t>>(&read))
                fuzz::require(entry_bytes->size() == entry.size, "size as claimed");
        }
    }
    return 0;
}
