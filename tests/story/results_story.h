#pragma once

// A learner whose results are kept, written once for every front end: the
// name window (a bad name said in it, Esc ending Kiv with nothing written),
// a graded attempt whose record grades again to the grade shown, unfinished
// attempts kept on "Exit" and on the close box, and folders that cannot be
// written, missing or read-only, whose records wait in the outbox, said
// once to the learner and kept findable in the explanation box, until a
// later start moves them. Each front end starts Kiv as its main() does.
#include "content/content.h"
#include "run/kiv.h"
#include "story/learner_driver.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kiv::story {

// A folder that no one may write into while it is held.
struct ReadOnlyFolder {
    std::filesystem::path folder; // empty when none could be had here
    std::string why_not;
    // Makes it writable again; empty when the front end cannot.
    std::function<void()> release;
};

// What a front end does for the story: Kiv's start with results on, its
// event loop, and its end.
class ResultsFrontEnd {
public:
    virtual ~ResultsFrontEnd() = default;

    virtual LearnerDriver& ui() = 0;

    // Kiv started on the test file as `kiv FILE` starts: the outbox's
    // waiting records sent, then the name window, in whose own event loop
    // `in_name_window` runs once it shows. True when the learner started
    // the test; its window is then open, kept by the results, until
    // finish().
    virtual bool start(const std::filesystem::path& test_file,
                       const std::function<void(const toolkit::Window&)>& in_name_window) = 0;
    virtual run::Kiv& kiv() = 0;
    virtual const content::TestContent& content() = 0;
    // The SHA-256 of the test file's bytes, as the start reckoned it.
    virtual std::string test_sha256() = 0;
    // Runs the event loop until `done` holds, for at most a few seconds:
    // records are written off the window thread.
    [[nodiscard]] virtual bool run_until(const std::function<bool()>& done) = 0;
    // Does `step` as the learner leaves, then runs the event loop; true
    // when the program ended it within a few seconds.
    [[nodiscard]] virtual bool ends_after(const std::function<void()>& step) = 0;
    // What the program told the learner as it ended, since the start.
    virtual std::vector<std::string> told() = 0;
    // What main() does once the loop is over: the program gone, the last
    // record and the outbox's sending waited for.
    virtual void finish() = 0;

    // The system asks the program to let the session end (the learner logs
    // off with Kiv open), as it asks every running program, which may be
    // ended at once after its answer. Whether the program let it end; none
    // where this front end cannot ask it.
    virtual std::optional<bool> end_session() { return std::nullopt; }
    // After end_session: the session goes on after all, as when another
    // program refuses the logoff.
    virtual void session_goes_on() {}

    // A folder in `parent` that cannot be written while the test runs.
    virtual ReadOnlyFolder read_only_folder(const std::filesystem::path& parent) = 0;
};

// Runs the story in `work`, an empty folder of the test's own; the outbox
// (results::default_outbox()) must be the test's too. Gives the records it
// read, for an outside validator.
std::vector<std::filesystem::path> run_results_story(ResultsFrontEnd& front_end,
                                                     const std::filesystem::path& work);

// The next start after the story, once the read-only folder that a front
// end could not make writable again was made writable from outside: the
// record waiting for it moves there.
void check_moved_on_next_start(ResultsFrontEnd& front_end, const std::filesystem::path& work,
                               const std::filesystem::path& folder);

} // namespace kiv::story
