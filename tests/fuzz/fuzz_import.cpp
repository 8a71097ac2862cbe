// libFuzzer target: the dispatcher, which tells the kind of any bytes and
// hands them to the importer of that kind (Kiv's own file answered by a
// stand-in, which the TOML reader's own target covers).
#include "content/files/import.h"
#include "import_fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv::content::files;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto toml = [](const std::string& file, std::string_view) {
        return import_error(file, {}, "TOML");
    };
    fuzz::check(read_authored_test("fuzz", bytes, {}, toml), "fuzz");
    return 0;
}
