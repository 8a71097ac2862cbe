#include "results/collect.h"

#include "content/files/file_access.h"
#include "content/numbers.h"
#include "platform/file_facts.h"
#include "results/bounded_read.h"
#include "results/spread_work.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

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
    // Listed by the system itself, which takes a folder deeper than
    // MAX_PATH on Windows.
    const auto names = platform::folder_entries(folder, collect_limits::folder_entries);
    if (!names) {
        skipped.push_back({path_to_utf8(folder), "папката не може да се отвори или да се прочете "
                                                 "докрай. Проверете правата за достъп до нея."});
        return;
    }
    std::size_t seen = 0;
    for (const fs::path& name : *names) {
        if (++seen > collect_limits::folder_entries) {
            skipped.push_back(
                {path_to_utf8(folder), "в папката има повече от " +
                                           std::to_string(collect_limits::folder_entries) +
                                           " файла; останалите не са прочетени. Преместете старите "
                                           "записи в друга папка."});
            return;
        }
        const fs::path path = folder / name;
        if (name.extension() != ".json") {
            skipped.push_back({path_to_utf8(path), "името не завършва на .json, не е запис."});
            continue;
        }
        files.emplace_back(path, path_to_utf8(name));
    }
}

// What one file gave, found apart from the others; whether an attempt
// repeats an earlier one is known only when they are put in order.
struct FileFinding {
    std::string shown;  // the file as given, UTF-8
    std::string reason; // why it is skipped; empty for an attempt
    bool other_test = false;
    CollectedAttempt attempt;
};

// Each worker's own storage, kept from one file to the next.
struct Reading {
    std::string bytes;
    RecordReader reader;
};

// A file that took a large buffer (a huge file is read to its bound before
// it is refused) does not leave every worker holding one.
constexpr std::size_t kept_buffer_bytes = 1 << 20;

void read_one(const fs::path& path, const std::string& name, const content::TestContent& test,
              const Interaction& in, const std::optional<int>& pass_percent, Reading& own,
              FileFinding& f) {
    f.shown = path_to_utf8(path);
    const BoundedRead::Status status = read_bounded_into(path, record_limits::bytes, own.bytes);
    if (status != BoundedRead::Status::Read) {
        f.reason = bounded_read_reason(status, record_limits::bytes);
        if (own.bytes.capacity() > kept_buffer_bytes)
            std::string().swap(own.bytes);
        return;
    }
    RecordRead read = own.reader.read_of_test(own.bytes, in);
    // Given back once read, not before: the record is read from these bytes.
    if (own.bytes.capacity() > kept_buffer_bytes)
        std::string().swap(own.bytes);
    if (!read.record) {
        f.reason = std::move(read.refusal);
        return;
    }
    Record& r = *read.record;
    if (!read.same_phrases) {
        f.other_test = true;
        const std::string which =
            r.test_question > 0 ? ", въпрос " + std::to_string(r.test_question) : "";
        f.reason = "записът е на друг тест („" + r.test_file + "“" + which +
                   "): фразите му не са тези на дадения тест." +
                   (which.empty() ? ""
                                  : " Ако е от същия файл, дайте --question " +
                                        std::to_string(r.test_question) + ".");
        return;
    }
    CollectedAttempt& a = f.attempt;
    a.grade = grade_response(test, in, r.response);
    if (pass_percent && r.completion)
        a.passed = a.grade.percent >= *pass_percent;
    // Its phrases, not kept, are the test's own: the teacher's copy has them.
    a.record = std::move(r);
    a.file = name;
    std::error_code ec;
    const fs::file_time_type modified = fs::last_write_time(path, ec);
    if (!ec)
        a.modified = modified;
    a.disagreements = disagreements_of(a, in, pass_percent);
}

// One attempt, one row: a record of an unfinished attempt left when the
// session saved itself (or a logoff was cancelled) gives way to the attempt's
// later record. The learner's name and class are part of the key, so that a
// record copied into another learner's name replaces nobody's; and a graded
// record never gives way, since an attempt is graded once: a second graded
// record of it is a copy, shown beside it.
void keep_last_of_each_attempt(Collection& c) {
    const auto key_of = [](const Record& r) {
        return r.registration + '\n' + r.learner + '\n' + r.group;
    };
    // Whether x is the later unfinished record, by what the learner's clock
    // does not decide where the records say it: the number the learner's Kiv
    // gave each record of the attempt, then when the folder's system wrote
    // the files; then the record's own time, which a clock set back puts
    // before the earlier record's; then the more lines. The id settles the
    // rest, the same on every run whatever order the folder lists.
    const auto later = [](const CollectedAttempt& a, const CollectedAttempt& b) {
        const Record& x = a.record;
        const Record& y = b.record;
        if (x.sequence != 0 && y.sequence != 0 && x.sequence != y.sequence)
            return x.sequence > y.sequence;
        if (a.modified && b.modified && *a.modified != *b.modified)
            return *a.modified > *b.modified;
        if (x.ended != y.ended)
            return x.ended > y.ended;
        if (x.response.size() != y.response.size())
            return x.response.size() > y.response.size();
        return x.id > y.id;
    };
    std::unordered_set<std::string> graded;
    for (const CollectedAttempt& a : c.attempts)
        if (a.record.completion && !a.record.registration.empty())
            graded.insert(key_of(a.record));
    std::unordered_map<std::string, std::size_t> last_of;
    std::vector<bool> keep(c.attempts.size(), true);
    for (std::size_t i = 0; i < c.attempts.size(); ++i) {
        const Record& r = c.attempts[i].record;
        if (r.registration.empty() || r.completion)
            continue;
        const std::string key = key_of(r);
        if (graded.contains(key)) {
            keep[i] = false;
            ++c.continued;
            continue;
        }
        const auto [at, added] = last_of.try_emplace(key, i);
        if (added)
            continue;
        ++c.continued;
        if (later(c.attempts[i], c.attempts[at->second])) {
            keep[at->second] = false;
            at->second = i;
        } else {
            keep[i] = false;
        }
    }
    if (c.continued == 0)
        return;
    std::vector<CollectedAttempt> kept;
    kept.reserve(c.attempts.size() - c.continued);
    for (std::size_t i = 0; i < c.attempts.size(); ++i)
        if (keep[i])
            kept.push_back(std::move(c.attempts[i]));
    c.attempts = std::move(kept);
}

} // namespace

Collection collect(const content::TestContent& test, const std::vector<fs::path>& folders,
                   std::optional<int> pass_percent, std::size_t workers) {
    Collection c;
    const Interaction in = interaction_of(test);
    std::vector<std::pair<fs::path, std::string>> files;
    for (const fs::path& folder : folders)
        read_folder(folder, files, c.skipped);
    // The same order on every system, whatever order the folder lists.
    std::sort(files.begin(), files.end());

    // Every file read and graded on its own, on as many threads as help.
    std::vector<FileFinding> findings(files.size());
    if (workers == 0)
        workers = workers_for(files.size(), 64);
    std::vector<Reading> readings(workers);
    spread_work(files.size(), workers, [&](std::size_t worker, std::size_t i) {
        read_one(files[i].first, files[i].second, test, in, pass_percent, readings[worker],
                 findings[i]);
    });
    readings.clear();

    // Then put in the files' order, where the first file of an id is the
    // one kept, whichever thread read it.
    std::unordered_map<std::string, std::size_t> first_file_of_id;
    c.attempts.reserve(findings.size());
    for (std::size_t i = 0; i < findings.size(); ++i) {
        FileFinding& f = findings[i];
        if (!f.reason.empty()) {
            c.other_test += f.other_test ? 1 : 0;
            c.skipped.push_back({std::move(f.shown), std::move(f.reason)});
            continue;
        }
        const auto [at, added] = first_file_of_id.try_emplace(f.attempt.record.id, i);
        if (!added) {
            ++c.duplicates;
            c.skipped.push_back({f.shown, "същият запис (id " + f.attempt.record.id +
                                              ") е вече прочетен от " + findings[at->second].shown +
                                              "."});
            continue;
        }
        c.attempts.push_back(std::move(f.attempt));
    }
    findings.clear();
    keep_last_of_each_attempt(c);
    for (const CollectedAttempt& a : c.attempts)
        c.disagreeing += a.disagreements.empty() ? 0 : 1;
    // By class, learner and time; the order sorted, not the attempts, which
    // are large to move, and each moved once into its place.
    std::vector<std::size_t> order(c.attempts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&c](std::size_t i, std::size_t j) {
        const Record& x = c.attempts[i].record;
        const Record& y = c.attempts[j].record;
        if (x.group != y.group)
            return x.group < y.group;
        if (x.learner != y.learner)
            return x.learner < y.learner;
        return x.ended < y.ended;
    });
    std::vector<CollectedAttempt> sorted;
    sorted.reserve(order.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(c.attempts[i]));
    c.attempts = std::move(sorted);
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
           counted(n(c.duplicates), "повторен", "повторени") + ")." +
           (c.continued == 0
                ? std::string()
                : (c.continued == 1 ? " Не е броен отделно " : " Не са броени отделно ") +
                      counted(n(c.continued), "по-ранен запис", "по-ранни записа") +
                      (c.continued == 1 ? " на продължен опит." : " на продължени опити."));
}

} // namespace kiv::results
