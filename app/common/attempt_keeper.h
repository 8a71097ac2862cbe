#pragma once

// Keeps the learner's attempt when results are on: the record of a graded
// test before its grade shows, the record of an unfinished one when the
// learner leaves, and the one sentence that says a record waits in the
// outbox. Records are written on a worker thread, so a slow share never
// stops the window; the program ends only once the record is on disk.

#include "content/content.h"
#include "results/attempt.h"
#include "run/kiv.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace kiv::app {

class AttemptKeeper {
public:
    // Runs a task on the window thread later; the front end's Desktop::post.
    using Post = std::function<void(std::function<void()>)>;
    // Writes one record and says where it went: results::deliver, or what a
    // test puts in its place to watch or slow the writing.
    using Deliver = std::function<results::Delivery(const results::Attempt&)>;

    AttemptKeeper(results::Learner learner, Deliver deliver, Post post);
    // Waits for a record still being written.
    ~AttemptKeeper();
    AttemptKeeper(const AttemptKeeper&) = delete;
    AttemptKeeper& operator=(const AttemptKeeper&) = delete;

    // Takes over "Оцени", "Exit" (the close box and Alt+F4 with it) and the
    // end of the session. end_program ends the event loop; tell shows the
    // learner a sentence when the program is about to end.
    void keep(run::Kiv& kiv, std::function<void()> end_program,
              std::function<void(const std::string&)> tell);

    // The records written so far, the last one's place and sentence.
    // Every record of this attempt carries one registration.
    [[nodiscard]] int records() const { return m_records; }
    [[nodiscard]] const results::Delivery& last() const { return m_last; }

private:
    struct Shared;
    void write(results::Attempt attempt, std::function<void(const results::Delivery&)> then);
    // The attempt under this learner and this attempt's registration, as its
    // next record: the records are numbered as they are written, so that the
    // teacher's collect puts them in order whatever the learner's clock says.
    [[nodiscard]] results::Attempt ours(results::Attempt attempt);
    // Graded, or left with the lines its last record holds: nothing to write.
    [[nodiscard]] bool kept(const run::Kiv& kiv) const;
    void wait();

    results::Learner m_learner;
    Deliver m_deliver;
    Post m_post;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
    bool m_writing = false;
    // The lines of the last record of the unfinished attempt: the session may
    // end for the program, or only save itself and let the learner go on.
    std::optional<std::vector<results::AnswerLine>> m_unfinished_kept;
    std::string m_registration;
    std::uint64_t m_sequence = 0; // of the last record made
    bool m_leaving = false;
    int m_records = 0;
    results::Delivery m_last;
};

// The deliver of a test run: results::deliver for this test, its identity
// and settings. The test must outlive what this returns.
AttemptKeeper::Deliver deliver_to(const content::TestContent& test, results::TestIdentity identity,
                                  results::Settings settings);

} // namespace kiv::app
