// Prints the fuzz targets, one a line, for scripts/fuzz.sh: one per kind of
// file from the table of kinds, then the dispatcher's, then the reader of
// result records. A kind added to the table is fuzzed without touching the
// script.
#include "content/files/file_kind.h"

#include <iostream>

int main() {
    for (const auto& kind : kiv::content::files::file_kinds())
        std::cout << kind.fuzz_target << '\n';
    std::cout << "import\n";
    std::cout << "record\n";
    return 0;
}
