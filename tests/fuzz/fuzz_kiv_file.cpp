// libFuzzer target for Kiv's test file: any bytes give a whole test or
// errors, never a crash, a hang or a read outside the folder given; a test
// that loads is written and read back to the same lists.
#include "content/files/kiv/kiv_file.h"
#include "content/files/load_test_file.h"
#include "support/test_picture_decoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace kiv::content::files;

// A PNG signature and header chunk claiming width x height.
std::vector<std::uint8_t> png_header(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    b.insert(b.end(), {8, 6, 0, 0, 0});
    return b;
}

const MemoryFiles& folder() {
    static const MemoryFiles files = [] {
        MemoryFiles f;
        f.add("a.tpic", kiv::test_support::tpic(2, 3));
        f.add("bad.tpic", kiv::test_support::tpic(4, 4, 0, true));
        f.add("huge.png", png_header(100000, 100000));
        for (const char* name : {"musala", "vihren", "botev", "perelik", "cherni-vrah"})
            f.add(std::string("vrahove/") + name + ".png", png_header(120, 90));
        return f;
    }();
    return files;
}

void fail(const char* what) {
    std::fprintf(stderr, "round trip: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kiv::test_support::TestPictureDecoder decoder;
    const LoadResult first = load_kiv_test(bytes, "fuzz.kiv", folder(), decoder);
    if (first.content.has_value() == !first.errors.empty())
        fail("a test and errors, or neither");
    if (!first.content)
        return 0;
    const std::string written = write_kiv_file(*first.authored);
    const LoadResult second = load_kiv_test(written, "written.kiv", folder(), decoder);
    if (!second.content)
        fail("the written test does not load");
    const auto& a = *first.content;
    const auto& b = *second.content;
    for (std::size_t i = 0; i < a.Danni.size(); ++i)
        if (a.Danni[i].entries() != b.Danni[i].entries())
            fail("phrases or settings differ");
    if (a.Otgowor.size() != b.Otgowor.size())
        fail("explanation lists differ in number");
    for (std::size_t k = 0; k < a.Otgowor.size(); ++k)
        if (a.Otgowor[k].entries() != b.Otgowor[k].entries())
            fail("explanations differ");
    // The writer writes the instruction in plain lines: a CR LF comes back
    // as LF.
    std::string instruction = a.Ukazanie;
    for (std::size_t at = instruction.find("\r\n"); at != std::string::npos;
         at = instruction.find("\r\n", at))
        instruction.erase(at, 1);
    if (instruction != b.Ukazanie || a.Spis_graf.entries() != b.Spis_graf.entries() ||
        a.address != b.address || a.correct_combinations() != b.correct_combinations() ||
        a.Graphika.size() != b.Graphika.size())
        fail("instruction, picture flags, address or pairs differ");
    return 0;
}
