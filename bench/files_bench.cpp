// Reading test files: the built-in test at every start-up, and the largest
// test a file may hold.
#include "content/content.h"
#include "content/files/kiv/kiv_file.h"
#include "content/files/load_test_file.h"
#include "content/files/text_checks.h"
#include "content/numbers.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace kiv::content::files;

void check(const LoadResult& r, benchmark::State& state) {
    static std::string message; // the library may keep the pointer
    if (!r.content) {
        message = r.errors.empty() ? "no test" : describe(r.errors[0]);
        state.SkipWithError(message.c_str());
    }
}

// What built_in_content() does at start-up: read and lay out the embedded file.
void BM_LoadBuiltInTest(benchmark::State& state) {
    const MemoryFiles none;
    const kiv::base::NoPictureDecoder decoder;
    for (auto _ : state) {
        LoadResult r = load_kiv_test(kiv::content::built_in_test_file(), "built-in", none, decoder);
        benchmark::DoNotOptimize(r);
        check(r, state);
    }
}
BENCHMARK(BM_LoadBuiltInTest)->Unit(benchmark::kMicrosecond);

// A file of n pairs, each with a one-line explanation, as the writer writes it.
std::string generated_file(int n) {
    AuthoredTest t;
    t.title = "Голям тест";
    t.instruction = "Свържете всеки израз с отговора му.\r\n";
    t.pairs.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        AuthoredPair p;
        p.left = "Израз номер " + kiv::content::decimal(k);
        p.right = "Отговор на израз " + kiv::content::decimal(k);
        p.explanation = {"Обяснение на двойка " + kiv::content::decimal(k)};
        t.pairs.push_back(std::move(p));
    }
    return write_kiv_file(t);
}

void BM_LoadGeneratedFile(benchmark::State& state) {
    const std::string file = generated_file(static_cast<int>(state.range(0)));
    const MemoryFiles none;
    const kiv::base::NoPictureDecoder decoder;
    for (auto _ : state) {
        LoadResult r = load_kiv_test(file, "generated.toml", none, decoder);
        benchmark::DoNotOptimize(r);
        check(r, state);
    }
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LoadGeneratedFile)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

} // namespace
