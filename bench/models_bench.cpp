// What each learner action costs at the sizes a content allows, up to the
// largest a list can hold (32 767 phrases per side). Goals on the reference
// machine: the load step under 250 ms, every other handler under 16 ms.
#include "content/numbers.h"
#include "generated_content.h"
#include "run/kiv.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

namespace {

using kiv::run::Kiv;

// Each size is generated once, on first use, and then shared by every benchmark and repetition.
// The reference stays valid because std::map never moves its elements.
const kiv::content::TestContent& content_of(benchmark::State& state) {
    static std::map<int, kiv::content::TestContent> cache;
    const int n = static_cast<int>(state.range(0));
    auto it = cache.find(n);
    if (it == cache.end())
        it = cache.emplace(n, kiv::bench::generated_content(n)).first;
    return it->second;
}

// A linear search that returns -1 when no row holds the text.
int row_of_id(const kiv::toolkit::ListBox& ids, const std::string& id) {
    for (int i = 0; i < ids.count(); ++i)
        if (ids.text(i) == id)
            return i;
    return -1;
}

// Records `pairs` pairs from the ends of the lists, which is cheap set-up.
void record_from_end(Kiv& kiv, int pairs) {
    // count() is read again on every pass, because the lists change with each recording.
    for (int i = 0; i < pairs; ++i) {
        kiv.Slowo[0].select_by_user(kiv.Slowo[0].count() - 1);
        kiv.Slowo[1].select_by_user(kiv.Slowo[1].count() - 1);
        kiv.Record_Pair();
    }
}

// Times only `measured`; `before` and `after` keep the state the same from
// one iteration to the next.
template <typename Before, typename Measured, typename After>
void timed(benchmark::State& state, Before before, Measured measured, After after) {
    for (auto _ : state) {
        before();
        const auto start = std::chrono::steady_clock::now();
        measured();
        const auto end = std::chrono::steady_clock::now();
        // Only the span around measured() is reported, because sizes() turns on UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        after();
    }
}

void nothing() {}

void LoadStep(benchmark::State& state) {
    const auto& content = content_of(state);
    std::unique_ptr<Kiv> kiv;
    // Destroying the previous Kiv happens in before(), so it is not timed.
    timed(
        state, [&] { kiv.reset(); }, [&] { kiv = std::make_unique<Kiv>(content); }, nothing);
}

void SelectLeftPhrase(benchmark::State& state) {
    Kiv kiv(content_of(state));
    int row = 0;
    timed(
        state, [&] { row = (row + 7919) % kiv.Slowo[0].count(); },
        [&] { kiv.Slowo[0].select_by_user(row); }, nothing);
}

void RecordPair(benchmark::State& state) {
    Kiv kiv(content_of(state));
    // Picks the middle left row and a third of the way down the right list. After the click, the
    // last line of Slowo[2] is withdrawn so the next iteration starts from the same lists.
    timed(
        state,
        [&] {
            kiv.Slowo[0].select_by_user(kiv.Slowo[0].count() / 2);
            kiv.Slowo[1].select_by_user(kiv.Slowo[1].count() / 3);
        },
        [&] { kiv.Uprawl[0].click_by_user(); },
        [&] {
            kiv.Slowo[2].select_by_user(kiv.Slowo[2].count() - 1);
            kiv.Withdraw_Pair();
        });
}

void WithdrawPair(benchmark::State& state) {
    Kiv kiv(content_of(state));
    // Half of n is recorded first, so the withdrawn line comes from a list of n/2 lines.
    record_from_end(kiv, static_cast<int>(state.range(0)) / 2);
    std::string left, right;
    timed(
        state,
        [&] {
            // The texts of the middle line are kept so after() can find their rows in dum_N[0] and
            // dum_N[1] and record the same pair again.
            const int middle = kiv.Slowo[2].count() / 2;
            kiv.Slowo[2].select_by_user(middle);
            left = kiv.dum_N[2].text(middle);
            right = kiv.dum_N[3].text(middle);
        },
        [&] { kiv.Uprawl[1].click_by_user(); },
        [&] {
            kiv.Slowo[0].select_by_user(row_of_id(kiv.dum_N[0], left));
            kiv.Slowo[1].select_by_user(row_of_id(kiv.dum_N[1], right));
            kiv.Record_Pair();
        });
}

void EvaluateTest(benchmark::State& state) {
    Kiv kiv(content_of(state));
    record_from_end(kiv, static_cast<int>(state.range(0)));
    timed(
        state, [&] { kiv.Slowo[2].select_by_user(kiv.Slowo[2].count() - 1); },
        [&] { kiv.Evaluate_Test(); }, nothing);
    // Reads the text after the first space of the caption. With no space, npos + 1 wraps to 0 and
    // the whole caption is read.
    state.counters["grade"] =
        kiv::content::read_number(kiv.Ndapis.caption().substr(kiv.Ndapis.caption().find(' ') + 1));
}

void Explanation(benchmark::State& state) {
    Kiv kiv(content_of(state));
    record_from_end(kiv, static_cast<int>(state.range(0)) / 2);
    // Clicked once before timing, so every iteration times only the Uprawl[3] click.
    kiv.Uprawl_Click(2);
    int line = 0;
    timed(
        state,
        [&] {
            line = (line + 7919) % kiv.Slowo[2].count();
            kiv.Slowo[2].select_by_user(line);
        },
        [&] { kiv.Uprawl[3].click_by_user(); }, nothing);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {1000, 4000, 16000, 32767})
        b->Arg(n);
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(LoadStep)->Apply(sizes);
BENCHMARK(SelectLeftPhrase)->Apply(sizes);
BENCHMARK(RecordPair)->Apply(sizes);
BENCHMARK(WithdrawPair)->Apply(sizes);
BENCHMARK(EvaluateTest)->Apply(sizes);
BENCHMARK(Explanation)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
