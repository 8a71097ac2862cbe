// libFuzzer target: the Moodle XML importer, over libxml2 as in the Linux
// program, and the HTML-to-text conversion of its texts.
#include "content/files/moodle/moodle_html.h"
#include "content/files/moodle/moodle_reader.h"
#include "import_fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv::content::files;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::check(read_moodle_test("fuzz.xml", bytes, {}), "fuzz.xml");
    fuzz::check(read_moodle_test("fuzz.xml", bytes, {"2"}), "fuzz.xml");
    if (invalid_utf8_offset(bytes) == std::string_view::npos) {
        const std::string text = html_to_text(bytes);
        fuzz::require(invalid_utf8_offset(text) == std::string_view::npos, "HTML text UTF-8");
    }
    return 0;
}
