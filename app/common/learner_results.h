#pragma once

// A start with results on, the same for every front end: records waiting in
// the outbox are sent on a worker while the learner types the name in the
// name window, on the front end's desktop; then every attempt of the test
// run is kept (attempt_keeper.h).

#include "app/common/attempt_keeper.h"
#include "app/common/front_end.h"
#include "app/common/start_plan.h"
#include "content/files/file_access.h"
#include "results/deliver.h"
#include "run/kiv.h"
#include "run/learner_window.h"

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace kiv::app {

template <FrontEnd F> class LearnerResults {
public:
    using Desktop = typename F::Desktop;

    // Sends the outbox's waiting records at once, off the window thread, at
    // every start: a record may wait for a folder whose test the next
    // learner does not take.
    explicit LearnerResults(const StartPlan& plan) : m_plan(plan) {
        m_sending = std::thread([] { results::send_waiting(); });
    }
    // The program ends only once the outbox is sent and the last record
    // written.
    ~LearnerResults() {
        m_keeper.reset();
        if (m_sending.joinable())
            m_sending.join();
    }
    LearnerResults(const LearnerResults&) = delete;
    LearnerResults& operator=(const LearnerResults&) = delete;

    [[nodiscard]] bool on() const { return m_plan.results.has_value(); }

    // Called with the name window on its desktop once it shows, before its
    // event loop runs: where a test starts driving it.
    std::function<void(run::Kiv_Uchenik&, Desktop&)> on_name_window;

    // The name window in an event loop of its own, before the test's window
    // exists. False when the learner ended Kiv there.
    bool ask_learner() {
        run::Kiv_Uchenik window(content::files::path_to_utf8(m_plan.results->folder),
                                m_plan.results->ask_class);
        Desktop desktop;
        window.on_finished = [] { Desktop::quit(0); };
        desktop.add(window);
        window.show();
        if (on_name_window)
            on_name_window(window, desktop);
        desktop.run();
        m_learner = window.learner();
        return m_learner.has_value();
    }

    // Keeps the attempts of kiv on test from now on; tell shows the learner a
    // sentence as the program ends.
    void keep(run::Kiv& kiv, const content::TestContent& test,
              std::function<void(const std::string&)> tell) {
        if (!m_learner)
            return;
        m_keeper.emplace(*m_learner, deliver_to(test, m_plan.identity, *m_plan.results),
                         [](std::function<void()> task) { F::post(std::move(task)); });
        m_keeper->keep(
            kiv, [] { Desktop::quit(0); }, std::move(tell));
    }

private:
    const StartPlan& m_plan;
    std::optional<results::Learner> m_learner;
    std::optional<AttemptKeeper> m_keeper;
    std::thread m_sending;
};

} // namespace kiv::app
