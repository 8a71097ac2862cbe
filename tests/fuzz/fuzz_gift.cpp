// libFuzzer target: the GIFT importer, with the first matching question and
// with a selector taken from the input's first line.
#include "content/files/gift/gift_reader.h"
#include "import_fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv::content::files;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::check(read_gift_test("fuzz.gift", bytes, {}), "fuzz.gift");
    const std::string_view first_line = bytes.substr(0, bytes.find('\n')).substr(0, 16);
    fuzz::check(read_gift_test("fuzz.gift", bytes, {std::string(first_line)}), "fuzz.gift");
    return 0;
}
