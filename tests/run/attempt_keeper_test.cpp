// Keeping the attempts of a test run: when a record is written, what waits
// for it, and what the learner is told. The writing is watched through a
// deliver that counts and a queue that stands for the window thread.
#include "app/common/attempt_keeper.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"
#include "toolkit/live_status.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using kiv::app::AttemptKeeper;
using kiv::results::Attempt;
using kiv::results::Delivery;

// The window thread's queue: tasks posted from the worker wait here until
// the test runs them, as the event loop would.
class WindowThread {
public:
    void post(std::function<void()> task) {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    // Runs what arrives until `done` holds, for at most five seconds.
    bool run_until(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::function<void()> task;
            {
                const std::lock_guard lock(m_mutex);
                if (!m_tasks.empty()) {
                    task = std::move(m_tasks.front());
                    m_tasks.pop_front();
                }
            }
            if (task)
                task();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
};

struct Written {
    std::mutex mutex;
    std::vector<Attempt> attempts;
    std::vector<std::thread::id> threads;
    std::atomic<bool> hold{false};
    Delivery answer{Delivery::Where::Folder, "/x/7a/r.json", {}};
};

AttemptKeeper::Deliver counting(Written& written) {
    return [&written](const Attempt& a) {
        while (written.hold)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::lock_guard lock(written.mutex);
        written.attempts.push_back(a);
        written.threads.push_back(std::this_thread::get_id());
        return written.answer;
    };
}

class Keeping : public ::testing::Test {
protected:
    Keeping() : content(kiv::testing::generated_content(2, 2)), kiv(content) {}
    AttemptKeeper& keeper() {
        if (!m_keeper) {
            m_keeper = std::make_unique<AttemptKeeper>(
                kiv::results::Learner{"Мария", "7а"}, counting(written),
                [this](std::function<void()> task) { window.post(std::move(task)); });
            m_keeper->keep(
                kiv, [this] { ++ended; }, [this](const std::string& s) { told.push_back(s); });
        }
        return *m_keeper;
    }
    std::size_t count() {
        const std::lock_guard lock(written.mutex);
        return written.attempts.size();
    }

    kiv::content::TestContent content;
    kiv::run::Kiv kiv;
    Written written;
    WindowThread window;
    int ended = 0;
    std::vector<std::string> told;

private:
    std::unique_ptr<AttemptKeeper> m_keeper;
};

TEST_F(Keeping, GradeShowsOnlyOnceTheRecordIsWrittenOffTheWindowThread) {
    keeper();
    kiv::testing::Learner learner(kiv);
    learner.record(1, 1);
    learner.record(2, 2);
    // "Избрах" with nothing chosen re-reads the counts for "Оцени".
    learner.press(0);
    written.hold = true;
    learner.press(2);
    // Writing: the window is free, the grade not yet shown.
    EXPECT_EQ(kiv.Ndapis.caption().find("Верни"), std::string::npos);
    written.hold = false;
    ASSERT_TRUE(window.run_until([&] { return kiv.Ndapis.caption() == "Верни: 100%"; }))
        << kiv.Ndapis.caption();
    ASSERT_EQ(count(), 1u);
    EXPECT_NE(written.threads[0], std::this_thread::get_id());
    const Attempt& a = written.attempts[0];
    EXPECT_TRUE(a.finished);
    EXPECT_EQ(a.learner.name, "Мария");
    EXPECT_EQ(a.learner.group, "7а");
    EXPECT_EQ(a.lines.size(), 2u);
    // Leaving after the grade writes nothing more and ends at once.
    kiv.Izhod_Click();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(count(), 1u);
    EXPECT_TRUE(told.empty());
}

// The sentence of a record kept in the outbox stays in the explanation box
// below whatever the review writes there, and a screen reader, which hears
// the box through the grade's live status, hears it once, with the grade.
TEST_F(Keeping, OutboxSentenceOutlivesTheReviewAndIsSpokenOnce) {
    int wakes = 0;
    kiv::toolkit::LiveStatus status(kiv.Ndapis, [&wakes] { ++wakes; });
    keeper();
    kiv::testing::Learner learner(kiv);
    learner.record(1, 2);
    learner.record(2, 1);
    learner.press(0);
    EXPECT_NE(status.take(), ""); // the counts, said as the pairs were recorded
    const std::string sentence = "Резултатът е в outbox.";
    written.answer = {Delivery::Where::Outbox, "/x/outbox/r.json", sentence};
    learner.press(2);
    ASSERT_TRUE(window.run_until([&] { return kiv.Ndapis.caption() == "Верни: 0%"; }));
    EXPECT_EQ(kiv.Prowerka[0].text(), sentence);
    EXPECT_EQ(status.take(), "Верни: 0%. " + sentence);

    // Each line of the review, and an explanation, keep it below their text.
    learner.pick_line(1);
    EXPECT_EQ(kiv.Prowerka[0].text(), sentence);
    learner.press(3);
    const std::string explained = kiv.Prowerka[0].written();
    ASSERT_NE(explained.find("\" е във връзка с \""), std::string::npos) << explained;
    EXPECT_EQ(kiv.Prowerka[0].text(), explained + "\r\n\r\n" + sentence);
    EXPECT_EQ(status.take(), kiv::toolkit::spoken_lines(explained));
    learner.pick_line(0);
    EXPECT_EQ(kiv.Prowerka[0].text(), sentence);
    EXPECT_EQ(status.take(), "");
    EXPECT_TRUE(told.empty());
}

TEST_F(Keeping, LeavingBeforeTheGradeKeepsTheUnfinishedAttemptThenEnds) {
    keeper();
    kiv::testing::Learner learner(kiv);
    learner.record(1, 2);
    written.answer = {Delivery::Where::Outbox, "/x/outbox/r.json", "Резултатът е в outbox."};
    written.hold = true;
    kiv.close_by_user();
    // A second request while writing neither writes again nor ends early.
    kiv.Izhod_Click();
    EXPECT_EQ(ended, 0);
    written.hold = false;
    ASSERT_TRUE(window.run_until([&] { return ended == 1; }));
    ASSERT_EQ(count(), 1u);
    EXPECT_FALSE(written.attempts[0].finished);
    ASSERT_EQ(written.attempts[0].lines.size(), 1u);
    EXPECT_EQ(written.attempts[0].lines[0].left, "Ляво 1");
    EXPECT_EQ(written.attempts[0].lines[0].right, "Дясно 2");
    EXPECT_EQ(told, std::vector<std::string>{"Резултатът е в outbox."});
    EXPECT_EQ(keeper().records(), 1);
}

TEST_F(Keeping, ExitWhileTheGradedRecordIsWrittenWaitsForIt) {
    keeper();
    kiv::testing::Learner learner(kiv);
    learner.record(1, 1);
    learner.record(2, 2);
    // "Избрах" with nothing chosen re-reads the counts for "Оцени".
    learner.press(0);
    written.hold = true;
    learner.press(2);
    kiv.Izhod_Click();
    EXPECT_EQ(ended, 0);
    written.hold = false;
    ASSERT_TRUE(window.run_until([&] { return ended == 1; }));
    EXPECT_EQ(count(), 1u);
    EXPECT_TRUE(written.attempts[0].finished);
}

// The session's end is asked for on the window thread, and nothing may run
// after it: the record is written before it returns. A session may also only
// save itself (or another program cancels the logoff) and the learner go on:
// then a later change is kept again, every record under the attempt's one
// registration, so that collect counts the attempt once.
TEST_F(Keeping, SessionEndWritesAtOnceAndAgainOnlyWhenTheLearnerWentOn) {
    keeper();
    kiv::testing::Learner learner(kiv);
    learner.record(2, 1);
    kiv.session_end_by_system();
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(written.threads[0], std::this_thread::get_id());
    EXPECT_FALSE(written.attempts[0].finished);
    kiv.session_end_by_system(); // nothing new
    EXPECT_EQ(count(), 1u);

    learner.record(1, 2);
    kiv.session_end_by_system();
    ASSERT_EQ(count(), 2u);
    EXPECT_EQ(written.attempts[1].lines.size(), 2u);
    learner.press(0);
    learner.press(2); // "Оцени"
    ASSERT_TRUE(window.run_until([&] { return kiv.Ndapis.caption() == "Верни: 0%"; }))
        << kiv.Ndapis.caption();
    ASSERT_EQ(count(), 3u);
    EXPECT_TRUE(written.attempts[2].finished);
    kiv.session_end_by_system();
    kiv.Izhod_Click();
    EXPECT_EQ(count(), 3u);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(written.attempts[0].registration.empty());
    for (const Attempt& a : written.attempts)
        EXPECT_EQ(a.registration, written.attempts[0].registration);
}

// Exit after the session saved the same lines writes nothing more; after a
// withdrawn line it keeps the attempt as it now is.
TEST_F(Keeping, ExitAfterASavedSessionKeepsOnlyWhatChanged) {
    keeper();
    kiv::testing::Learner learner(kiv);
    learner.record(1, 1);
    learner.record(2, 2);
    kiv.session_end_by_system();
    ASSERT_EQ(count(), 1u);
    learner.pick_line(0);
    learner.press(1); // "Върни"
    kiv.Izhod_Click();
    ASSERT_TRUE(window.run_until([&] { return ended == 1; }));
    ASSERT_EQ(count(), 2u);
    EXPECT_FALSE(written.attempts[1].finished);
    ASSERT_EQ(written.attempts[1].lines.size(), 1u);
    EXPECT_EQ(written.attempts[1].lines[0].left, "Ляво 2");
}

TEST_F(Keeping, ExitAfterASavedSessionWithNothingNewWritesNothingMore) {
    keeper();
    kiv::testing::Learner learner(kiv);
    learner.record(1, 1);
    kiv.session_end_by_system();
    kiv.Izhod_Click();
    ASSERT_TRUE(window.run_until([&] { return ended == 1; }));
    EXPECT_EQ(count(), 1u);
}

// A record that reached neither its folder nor the outbox keeps nothing: the
// next chance, here Exit, writes it again.
TEST_F(Keeping, ARecordKeptNowhereIsTriedAgainAtExit) {
    keeper();
    kiv::testing::Learner learner(kiv);
    learner.record(1, 1);
    written.answer = {Delivery::Where::Nowhere, {}, "Резултатът не можа да се запише."};
    kiv.session_end_by_system();
    ASSERT_EQ(count(), 1u);
    written.answer = {Delivery::Where::Folder, "/x/7a/r.json", {}};
    kiv.Izhod_Click();
    ASSERT_TRUE(window.run_until([&] { return ended == 1; }));
    EXPECT_EQ(count(), 2u);
}

} // namespace
