#include "content/content.h"
#include "content/files/load_test_file.h"
#include "content/files/text_checks.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kiv::content {

// content/built_in_test.toml, embedded when the program is built.
extern const unsigned char built_in_test_bytes[];
extern const unsigned long built_in_test_size;

std::string_view built_in_test_file() {
    return {reinterpret_cast<const char*>(built_in_test_bytes), built_in_test_size};
}

namespace {

TestContent load_built_in() {
    // The built-in test names no picture; nothing is read beside it.
    const files::MemoryFiles no_files;
    const base::NoPictureDecoder no_decoder;
    files::LoadResult loaded =
        files::load_kiv_test(built_in_test_file(), "built_in_test.toml", no_files, no_decoder);
    if (!loaded.content) {
        // Only a broken build gets here; the model tests read the same file.
        for (const auto& e : loaded.errors)
            std::fprintf(stderr, "%s\n", files::describe(e).c_str());
        std::abort();
    }
    return std::move(*loaded.content);
}

} // namespace

const TestContent& built_in_content() {
    static const TestContent content = load_built_in();
    return content;
}

} // namespace kiv::content
