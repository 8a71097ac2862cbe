// libFuzzer target: the CSV importer, and the record reader with each
// separator.
#include "content/files/csv/csv_reader.h"
#include "import_fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv::content::files;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::check(read_csv_test("fuzz.csv", bytes), "fuzz.csv");
    for (const char separator : {',', ';', '\t'}) {
        CsvRecordReader reader(bytes, separator);
        // Counts the records that the reader yields.
        std::size_t offset_records = 0;
        while (reader.next()) {
            ++offset_records;
        }
        // size + 1 allows one record more than there are bytes, so a reader that stops advancing
        // fails here rather than looping.
        fuzz::require(offset_records <= size + 1, "no more records than bytes");
    }
    return 0;
}
