#include "app/common/attempt_keeper.h"

#include "platform/random.h"
#include "results/deliver.h"

#include <utility>

namespace kiv::app {

// What a posted task finds once it runs: the keeper may be gone by then.
struct AttemptKeeper::Shared {
    AttemptKeeper* keeper;
};

AttemptKeeper::AttemptKeeper(results::Learner learner, Deliver deliver, Post post)
    : m_learner(std::move(learner)), m_deliver(std::move(deliver)), m_post(std::move(post)),
      m_shared(std::make_shared<Shared>(Shared{this})), m_registration(platform::new_uuid()) {}

results::Attempt AttemptKeeper::ours(results::Attempt attempt) {
    attempt.learner = m_learner;
    attempt.registration = m_registration;
    attempt.sequence = ++m_sequence;
    return attempt;
}

bool AttemptKeeper::kept(const run::Kiv& kiv) const {
    return kiv.graded() || m_unfinished_kept == kiv.attempt().lines;
}

AttemptKeeper::~AttemptKeeper() {
    m_shared->keeper = nullptr;
    wait();
}

void AttemptKeeper::wait() {
    if (m_worker.joinable())
        m_worker.join();
}

void AttemptKeeper::write(results::Attempt attempt,
                          std::function<void(const results::Delivery&)> then) {
    wait();
    attempt = ours(std::move(attempt));
    // Counted as kept already, so that a session's end while it is written
    // does not write it twice; undone below if it reached nowhere.
    if (!attempt.finished)
        m_unfinished_kept = attempt.lines;
    m_writing = true;
    // The worker owns its copy of the attempt; the outcome comes back to the
    // window thread, where the keeper, if it is still there, moves on.
    m_worker = std::thread([deliver = m_deliver, post = m_post, shared = m_shared,
                            attempt = std::move(attempt), then = std::move(then)]() mutable {
        results::Delivery delivery = deliver(attempt);
        post([shared, delivery = std::move(delivery), then = std::move(then)] {
            AttemptKeeper* keeper = shared->keeper;
            if (keeper == nullptr)
                return;
            keeper->m_writing = false;
            // Nothing was kept: a later session's end or Exit tries again.
            if (delivery.where == results::Delivery::Where::Nowhere)
                keeper->m_unfinished_kept.reset();
            ++keeper->m_records;
            keeper->m_last = delivery;
            then(delivery);
        });
    });
}

void AttemptKeeper::keep(run::Kiv& kiv, std::function<void()> end_program,
                         std::function<void(const std::string&)> tell) {
    kiv.on_graded = [this, &kiv](const results::Attempt& attempt, std::function<void()> show) {
        write(attempt, [this, &kiv, show = std::move(show)](const results::Delivery& delivery) {
            show();
            if (!delivery.message.empty())
                kiv.Prowerka[0].set_note(delivery.message);
            if (m_leaving)
                kiv.on_end_program();
        });
    };
    kiv.on_end_program = [this, &kiv, end = std::move(end_program), tell = std::move(tell)] {
        m_leaving = true;
        // A record on its way is waited for: its own end comes back here.
        if (m_writing)
            return;
        if (kept(kiv)) {
            end();
            return;
        }
        write(kiv.attempt(), [end, tell](const results::Delivery& delivery) {
            if (!delivery.message.empty())
                tell(delivery.message);
            end();
        });
    };
    kiv.on_session_end = [this, &kiv] {
        // No event loop may run again: the record is written here and now.
        // The session may yet go on (a save of the session, a logoff another
        // program cancels): a later change is kept by a later record.
        wait();
        if (kept(kiv))
            return;
        const results::Attempt attempt = ours(kiv.attempt());
        m_last = m_deliver(attempt);
        ++m_records;
        if (m_last.where != results::Delivery::Where::Nowhere)
            m_unfinished_kept = attempt.lines;
    };
}

AttemptKeeper::Deliver deliver_to(const content::TestContent& test, results::TestIdentity identity,
                                  results::Settings settings) {
    return [&test, identity = std::move(identity),
            settings = std::move(settings)](const results::Attempt& attempt) {
        return results::deliver(test, identity, settings, attempt);
    };
}

} // namespace kiv::app
