// libFuzzer target: the reader of result records, which reads files learners
// can change. Whatever the bytes, it gives a record or a reason, and a record
// it gives holds only answers its own lists can name and times no sum
// overflows; read against a test, it gives the same, and says the phrases are
// the test's exactly when they are.
#include "results/record_reader.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv::results;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RecordRead read = read_record(bytes);
    if (read.record.has_value() == !read.refusal.empty())
        std::abort(); // a record and a reason, or neither
    // The built-in test, whose records the seeds are.
    static const Interaction test = interaction_of(kiv::content::built_in_content());
    static RecordReader reader;
    const RecordRead against = reader.read_of_test(bytes, test);
    if (against.record.has_value() != read.record.has_value() || against.refusal != read.refusal)
        std::abort();
    if (read.record &&
        (against.same_phrases !=
             (read.record->sources == test.sources && read.record->targets == test.targets) ||
         !against.record->sources.empty() || against.record->response != read.record->response))
        std::abort();
    if (read.record) {
        for (const ResponseLine& line : read.record->response)
            if (line.source < 1 || line.target < 1 ||
                line.source > static_cast<int>(read.record->sources.size()) ||
                line.target > static_cast<int>(read.record->targets.size()))
                std::abort();
        if (read.record->sources.size() > record_limits::phrases)
            std::abort();
        // Times within the years read, so that the tables' sums cannot overflow.
        using namespace std::chrono;
        const Record& r = *read.record;
        if (!(r.duration_seconds >= 0 &&
              r.duration_seconds <= duration<double>(time_limits::longest_duration).count()))
            std::abort();
        if (!r.ended || *r.ended < sys_days{year{time_limits::first_year} / 1 / 1} - days{1} ||
            *r.ended > sys_days{year{time_limits::last_year + 1} / 1 / 2})
            std::abort();
    }
    return 0;
}
