/*
 * Writes a test attempt's record into the results folder the settings name. When that fails, it
 * keeps the record in a local outbox as an envelope that names its folder, and send_waiting moves
 * it on at a later start. deliver builds the statement and tries the folder under a new file name,
 * retrying with a fresh statement id on a name clash; otherwise it falls back to the outbox under
 * the same name and reports the outcome in a Delivery. send_waiting reads each .json envelope of
 * the outbox within size and depth bounds and writes its statement to the named folder. It removes
 * the envelope only once that folder holds exactly those bytes, and both sides write with
 * Replace::Never.
 */
#include "results/deliver.h"

#include "content/files/file_access.h"
#include "platform/data_folder.h"
#include "platform/file_facts.h"
#include "platform/random.h"
#include "platform/write_whole.h"
#include "results/bounded_read.h"
#include "results/file_name.h"
#include "results/json_depth.h"
#include "results/statement.h"

#include <nlohmann/json.hpp>
#include <system_error>

namespace kiv::results {

namespace fs = std::filesystem;
using content::files::path_from_utf8;
using content::files::path_to_utf8;

namespace {

// An outbox file is a small envelope: the folder the record belongs to, its
// file name there, and the record's bytes exactly as they are to be written.
constexpr const char* envelope_mark = "kiv-outbox";
// The most bytes read of an envelope, or of a folder file compared with one; a larger envelope is
// reported as a problem, and a larger folder file does not count as matching.
constexpr std::size_t envelope_bytes = 32 * 1024 * 1024;

std::string envelope(const fs::path& folder, const std::string& name,
                     const std::string& statement) {
    // ordered_json keeps the members in this order, so the mark comes first; send_waiting checks
    // only that the mark's key is present.
    const nlohmann::ordered_json j = {{envelope_mark, 1},
                                      {"folder", path_to_utf8(folder)},
                                      {"file", name},
                                      {"statement", statement}};
    // Indented by one tab per level; a string that is not valid UTF-8 gets replacement characters
    // instead of making dump throw.
    return j.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Turns a write's outcome into the short reason used inside deliver's messages, with the
// platform's detail appended when there is one; several outcomes share one text.
std::string why(const platform::WriteResult& r) {
    using platform::WriteOutcome;
    std::string text;
    switch (r.outcome) {
    case WriteOutcome::NoFolder:
        text = "папката я няма";
        break;
    case WriteOutcome::ReadOnly:
    case WriteOutcome::FolderReadOnly:
        text = "в папката не може да се пише";
        break;
    case WriteOutcome::IsLink:
    case WriteOutcome::NotRegular:
    case WriteOutcome::Exists:
        text = "на мястото на записа вече има нещо друго";
        break;
    case WriteOutcome::Written:
    case WriteOutcome::Failed:
        text = "записът не успя";
        break;
    }
    if (!r.detail.empty())
        text += ": " + r.detail;
    return text;
}

// A file name the envelope gives must stay inside the folder.
bool plain_file_name(const std::string& name) {
    // Rejects empty names, names over 255 bytes, the two dot names, any separator of either
    // platform, a drive colon and embedded NUL, so folder / name cannot point outside the folder.
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

fs::path default_outbox() {
    const fs::path data = platform::local_data_folder();
    // An empty path means no local data folder: deliver then skips the outbox, and send_waiting
    // has nothing to read.
    return data.empty() ? fs::path() : data / "outbox";
}

Delivery deliver(const content::TestContent& test, const TestIdentity& id, const Settings& s,
                 const Attempt& attempt) {
    return deliver(test, id, s, attempt, default_outbox());
}

Delivery deliver(const content::TestContent& test, const TestIdentity& id, const Settings& s,
                 const Attempt& attempt, const fs::path& outbox) {
    // The first id is a new statement id; the registration is the attempt's own when it has one,
    // otherwise a new one.
    StatementIds ids{platform::new_uuid(),
                     attempt.registration.empty() ? platform::new_uuid() : attempt.registration};
    std::string statement = statement_json(test, id, s, attempt, ids);
    // The name holds only the first 8 characters of the statement id, so two records of one
    // learner ending in the same second can clash; the loop below deals with that.
    std::string name = record_file_name(attempt.ended, attempt.learner.name, ids.statement);

    Delivery delivery;
    platform::WriteResult to_folder =
        platform::write_whole(s.folder / path_from_utf8(name), statement, platform::Replace::Never);
    // Another file of this name is another record: the short id repeated
    // within the same second for the same name. A fresh id makes a new name.
    for (int tries = 0; to_folder.outcome == platform::WriteOutcome::Exists && tries < 3; ++tries) {
        // At most three more tries, each with a new id, and the statement is rebuilt from the new
        // ids. The loop runs only while the outcome is Exists; any other failure, or a fourth
        // clash, goes on to the outbox.
        ids.statement = platform::new_uuid();
        statement = statement_json(test, id, s, attempt, ids);
        name = record_file_name(attempt.ended, attempt.learner.name, ids.statement);
        to_folder = platform::write_whole(s.folder / path_from_utf8(name), statement,
                                          platform::Replace::Never);
    }
    if (to_folder.ok()) {
        delivery.where = Delivery::Where::Folder;
        delivery.path = s.folder / path_from_utf8(name);
        return delivery;
    }

    // Taken in the form the settings give, for the messages below.
    const std::string folder_text = path_to_utf8(s.folder);
    platform::WriteResult to_outbox;
    if (!outbox.empty()) {
        std::error_code ec;
        // Errors are left to the write below, which reports a missing or unwritable outbox itself.
        fs::create_directories(outbox, ec);
        // The folder as an absolute path: a later start may run elsewhere.
        const fs::path folder = fs::absolute(s.folder, ec);
        // ec now reflects only fs::absolute, since a call taking an error_code clears it on
        // success; if absolute fails, the folder is stored as given.
        to_outbox = platform::write_whole(outbox / path_from_utf8(name),
                                          envelope(ec ? s.folder : folder, name, statement),
                                          platform::Replace::Never);
    }
    // The outbox copy keeps the folder's file name, so send_waiting later writes the record under
    // that same name.
    if (to_outbox.ok()) {
        delivery.where = Delivery::Where::Outbox;
        delivery.path = outbox / path_from_utf8(name);
        delivery.message = "Резултатът не стигна до папката „" + folder_text + "“ (" +
                           why(to_folder) + "), затова е запазен на този компютър в „" +
                           path_to_utf8(delivery.path) +
                           "“ и ще бъде преместен там при следващото пускане на Kiv.";
        return delivery;
    }
    // Both failed: the message gives both reasons, the outbox part only when there was an outbox.
    delivery.where = Delivery::Where::Nowhere;
    delivery.message =
        "Резултатът не можа да се запише нито в папката „" + folder_text + "“ (" + why(to_folder) +
        "), нито на този компютър" +
        (outbox.empty() ? std::string()
                        : " в „" + path_to_utf8(outbox) + "“ (" + why(to_outbox) + ")") +
        "; покажете това съобщение на учителя.";
    return delivery;
}

WaitingReport send_waiting() {
    const fs::path outbox = default_outbox();
    // No local data folder means no outbox, so the report is empty.
    if (outbox.empty())
        return {};
    return send_waiting(outbox);
}

WaitingReport send_waiting(const fs::path& outbox) {
    WaitingReport report;
    // Bounded, so that a flooded outbox cannot hold up a start for long.
    constexpr std::size_t max_entries = 10000;
    const auto names = platform::folder_entries(outbox, max_entries);
    if (!names)
        return report; // no outbox: nothing waits
    std::vector<fs::path> files;
    // Only .json entries are treated as envelopes; other files are ignored and not reported as
    // problems.
    for (std::size_t i = 0; i < names->size() && i < max_entries; ++i)
        if ((*names)[i].extension() == ".json")
            files.push_back(outbox / (*names)[i]);
    for (const fs::path& file : files) {
        const std::string shown = path_to_utf8(file);
        // An unreadable file, or one over envelope_bytes, is reported and stays in the outbox
        // untouched.
        const BoundedRead read = read_bounded(file, envelope_bytes);
        if (read.status != BoundedRead::Status::Read) {
            report.problems.push_back(shown + ": " +
                                      bounded_read_reason(read.status, envelope_bytes));
            continue;
        }
        // An envelope nests only one level, so nesting past 4 marks a foreign file before the full
        // parse below has to build it.
        if (json_too_deep_at(read.bytes, 4)) {
            report.problems.push_back(shown + ": това не е запис, чакащ в изходящата папка.");
            continue;
        }
        // With exceptions off, text that is not JSON yields a discarded value instead of throwing.
        const auto j = nlohmann::json::parse(read.bytes, nullptr, false);
        // j.value gives null for a missing member, which fails is_string; the file name must be
        // plain so the target stays inside the named folder.
        if (j.is_discarded() || !j.is_object() || !j.contains(envelope_mark) ||
            !j.value("folder", nlohmann::json()).is_string() ||
            !j.value("file", nlohmann::json()).is_string() ||
            !j.value("statement", nlohmann::json()).is_string() ||
            !plain_file_name(j["file"].get<std::string>())) {
            report.problems.push_back(shown + ": това не е запис, чакащ в изходящата папка.");
            continue;
        }
        // The folder comes from the envelope as deliver wrote it, which is absolute when
        // fs::absolute succeeded there.
        const fs::path target = path_from_utf8(j["folder"].get<std::string>()) /
                                path_from_utf8(j["file"].get<std::string>());
        const std::string& statement = j["statement"].get_ref<const std::string&>();
        const platform::WriteResult written =
            platform::write_whole(target, statement, platform::Replace::Never);
        // safe means the folder now holds exactly the statement's bytes.
        bool safe = written.ok();
        if (written.outcome == platform::WriteOutcome::Exists) {
            // Already there from an earlier start: it leaves the outbox only
            // if the folder's file is this very record.
            const BoundedRead there = read_bounded(target, envelope_bytes);
            // A different record under the same name, or a folder file that cannot be read in
            // full, keeps the envelope waiting.
            safe = there.status == BoundedRead::Status::Read && there.bytes == statement;
        }
        // If removal fails, the record still counts as waiting; the next start finds it Exists
        // with equal bytes and tries the removal again.
        if (safe && platform::remove_file(file))
            ++report.sent;
        else
            ++report.waiting;
    }
    return report;
}

} // namespace kiv::results
