// libFuzzer target: the QTI importer, over libxml2 as in the Linux program.
#include "content/files/qti/qti_reader.h"
#include "import_fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv::content::files;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::check(read_qti_test("fuzz.xml", bytes), "fuzz.xml");
    return 0;
}
