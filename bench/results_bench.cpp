// Results: writing one record to a local folder (goal: 20 ms or less, as the
// learner waits for the grade behind it) and the teacher's collect over
// 10 000 records of a 25-pair test (goal: 1 s or less, 200 MiB or less).
#include "app/common/start_plan.h"
#include "content/content.h"
#include "content/files/file_access.h"
#include "platform/sha256.h"
#include "results/deliver.h"
#include "results/file_name.h"
#include "results/statement.h"
#include "support/record_folder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <random>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace kiv::results;

fs::path fresh_folder(const char* what) {
    std::random_device device;
    const fs::path folder =
        fs::temp_directory_path() / (std::string(what) + std::to_string(device()));
    fs::create_directories(folder);
    return folder;
}

const TestIdentity& built_in_identity() {
    static const TestIdentity id{"built_in_test.toml",
                                 kiv::platform::sha256_hex(kiv::content::built_in_test_file())};
    return id;
}

// deliver() of a finished 25-pair attempt: the statement, a fresh name and
// the whole-file write with its flush to disk.
void BM_DeliverRecordToLocalFolder(benchmark::State& state) {
    const kiv::content::TestContent& test = kiv::content::built_in_content();
    const Attempt attempt = kiv::test_support::class_attempts(test, 1, 5).front();
    const fs::path folder = fresh_folder("kiv-bench-deliver-");
    Settings settings;
    settings.folder = folder;
    for (auto _ : state) {
        const Delivery d = deliver(test, built_in_identity(), settings, attempt, folder / "outbox");
        if (d.where != Delivery::Where::Folder)
            state.SkipWithError("the record did not reach the folder");
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_DeliverRecordToLocalFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// kiv --collect over 10 000 records, as the teacher runs it: the test file
// read, every record read and re-graded, both CSVs and the report written.
void BM_CollectTenThousandRecords(benchmark::State& state) {
    const kiv::content::TestContent& test = kiv::content::built_in_content();
    const fs::path root = fresh_folder("kiv-bench-collect-");
    const fs::path records = root / "records";
    fs::create_directories(records);
    fs::create_directories(root / "out");
    {
        // Written directly, not through deliver(): the setup need not flush
        // 10 000 files to disk one by one.
        const auto attempts = kiv::test_support::class_attempts(test, 10000, 99);
        for (std::size_t i = 0; i < attempts.size(); ++i) {
            const StatementIds ids{kiv::platform::sha256_hex(std::to_string(i)).substr(0, 36),
                                   "7c9e6679-7425-40de-944b-e07fc1f90ae7"};
            std::ofstream(records / record_file_name(attempts[i].ended, attempts[i].learner.name,
                                                     ids.statement),
                          std::ios::binary)
                << statement_json(test, built_in_identity(), {}, attempts[i], ids);
        }
        std::ofstream(root / "test.toml", std::ios::binary) << kiv::content::built_in_test_file();
    }
    const kiv::base::NoPictureDecoder decoder;
    const std::vector<std::string> args{
        "--collect", kiv::content::files::path_to_utf8(records),
        "--test",    kiv::content::files::path_to_utf8(root / "test.toml"),
        "--out",     kiv::content::files::path_to_utf8(root / "out")};
    for (auto _ : state) {
        const kiv::app::StartPlan plan = kiv::app::plan_start(args, decoder);
        if (plan.exit_code != 0 || plan.out.find("10000 опита") == std::string::npos)
            state.SkipWithError("collect did not read every record");
    }
#ifndef _WIN32
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
    state.counters["report_MiB"] =
        static_cast<double>(fs::file_size(root / "out" / "report.html")) / (1024.0 * 1024.0);
    std::error_code ec;
    fs::remove_all(root, ec);
}
// Wall time, and the CPU time of every thread of the process: collect reads
// on the machine's cores.
BENCHMARK(BM_CollectTenThousandRecords)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

} // namespace
