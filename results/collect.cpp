#include "results/collect.h"

#include "content/files/file_access.h"
#include "content/numbers.h"
#include "results/bounded_read.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kiv::results {

namespace fs = std::filesystem;
using content::files::path_to_utf8;

namespace {

// What the record claims that the teacher's test does not give it.
std::vector<std::string> disagreements_of(const CollectedAttempt& a, const Interaction& in,
                                          const std::optional<int>& pass_percent) {
    std::vector<std::string> found;
    const Record& r = a.record;
    if (r.correct_pattern != in.correct_pattern)
        found.push_back("верните двойки в записа не са тези на теста");
    if (r.raw && *r.raw != a.grade.right_lines)
        found.push_back("записът казва " + std::to_string(std::llround(*r.raw)) +
                        " верни, а отговорите дават " + std::to_string(a.grade.right_lines));
    if (r.max && *r.max != a.grade.denominator)
        found.push_back("записът казва от " + std::to_string(std::llround(*r.max)) +
                        ", а тестът има " +
                        content::counted(a.grade.denominator, "двойка", "двойки"));
    if (!r.raw && a.grade.denominator > 0)
        found.push_back("записът няма оценка");
    if (pass_percent && r.success && a.passed && *r.success != *a.passed)
        found.push_back(*r.success ? "записът казва „издържал“, а оценката е под прага"
                                   : "записът казва „неиздържал“, а оценката стига прага");
    return found;
}

void read_folder(const fs::path& folder, std::vector<std::pair<fs::path, std::string>>& files,
                 std::vector<SkippedFile>& skipped) {
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        skipped.push_back({path_to_utf8(folder), "папката не може да се отвори: " + ec.message()});
        return;
    }
    std::size_t seen = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            skipped.push_back({path_to_utf8(folder), "четенето на папката спря: " + ec.message()});
            return;
        }
        if (++seen > collect_limits::folder_entries) {
            skipped.push_back(
                {path_to_utf8(folder), "в папката има повече от " +
                                           std::to_string(collect_limits::folder_entries) +
                                           " файла; останалите не са прочетени. Преместете старите "
                                           "записи в друга папка."});
            return;
        }
        const fs::path& path = it->path();
        const std::string name = path_to_utf8(path.filename());
        if (path.extension() != ".json") {
            skipped.push_back({path_to_utf8(path), "името не завършва на .json, не е запис."});
            continue;
        }
        files.emplace_back(path, name);
    }
}

} // namespace

Collection collect(const content::TestContent& test, const std::vector<fs::path>& folders,
                   std::optional<int> pass_percent) {
    Collection c;
    const Interaction in = interaction_of(test);
    std::vector<std::pair<fs::path, std::string>> files;
    for (const fs::path& folder : folders)
        read_folder(folder, files, c.skipped);
    // The same order on every system, whatever order the folder lists.
    std::sort(files.begin(), files.end());

    std::unordered_map<std::string, std::string> first_file_of_id;
    std::string bytes;
    RecordReader reader;
    for (const auto& [path, name] : files) {
        const std::string shown = path_to_utf8(path);
        const BoundedRead::Status status = read_bounded_into(path, record_limits::bytes, bytes);
        if (status != BoundedRead::Status::Read) {
            c.skipped.push_back({shown, bounded_read_reason(status, record_limits::bytes)});
            continue;
        }
        RecordRead read = reader.read(bytes);
        if (!read.record) {
            c.skipped.push_back({shown, read.refusal});
            continue;
        }
        Record& r = *read.record;
        if (r.sources != in.sources || r.targets != in.targets) {
            ++c.other_test;
            const std::string which =
                r.test_question > 0 ? ", въпрос " + std::to_string(r.test_question) : "";
            c.skipped.push_back(
                {shown, "записът е на друг тест („" + r.test_file + "“" + which +
                            "): фразите му не са тези на дадения тест." +
                            (which.empty() ? ""
                                           : " Ако е от същия файл, дайте "
                                             "--question " +
                                                 std::to_string(r.test_question) + ".")});
            continue;
        }
        const auto [at, added] = first_file_of_id.try_emplace(r.id, shown);
        if (!added) {
            ++c.duplicates;
            c.skipped.push_back(
                {shown, "същият запис (id " + r.id + ") е вече прочетен от " + at->second + "."});
            continue;
        }
        CollectedAttempt a;
        a.grade = grade_response(test, in, r.response);
        if (pass_percent && r.completion)
            a.passed = a.grade.percent >= *pass_percent;
        // The phrases are the test's own: the teacher's copy has them.
        r.sources = {};
        r.targets = {};
        a.record = std::move(r);
        a.file = name;
        a.disagreements = disagreements_of(a, in, pass_percent);
        if (!a.disagreements.empty())
            ++c.disagreeing;
        c.attempts.push_back(std::move(a));
    }
    std::stable_sort(c.attempts.begin(), c.attempts.end(),
                     [](const CollectedAttempt& x, const CollectedAttempt& y) {
                         if (x.record.group != y.record.group)
                             return x.record.group < y.record.group;
                         if (x.record.learner != y.record.learner)
                             return x.record.learner < y.record.learner;
                         return x.record.ended < y.record.ended;
                     });
    return c;
}

std::string summary_line(const Collection& c) {
    std::size_t finished = 0;
    for (const CollectedAttempt& a : c.attempts)
        finished += a.record.completion ? 1 : 0;
    using content::counted;
    const auto n = [](std::size_t count) { return static_cast<long long>(count); };
    return "Kiv: " + counted(n(c.attempts.size()), "опит", "опита") + " (" +
           counted(n(finished), "завършен", "завършени") + "), " + std::to_string(c.disagreeing) +
           " с несъответствие, " +
           counted(n(c.skipped.size()), "пропуснат файл", "пропуснати файла") + " (" +
           std::to_string(c.other_test) + " на друг тест, " +
           counted(n(c.duplicates), "повторен", "повторени") + ").";
}

} // namespace kiv::results
