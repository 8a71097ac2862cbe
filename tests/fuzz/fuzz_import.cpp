// libFuzzer target: the dispatcher, which tells the kind of any bytes and
// hands them to the reader of that kind. Kiv's own file is checked when it is
// laid out (its own target covers that); every importer's test is checked
// as it is read.
#include "content/files/file_kind.h"
#include "content/files/import.h"
#include "import_fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv::content::files;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ReadResult result = read_authored_test("fuzz", bytes, {});
    if (detect_text_kind("fuzz", bytes) != FileKind::KivToml) {
        fuzz::check(result, "fuzz");
    }
    return 0;
}
