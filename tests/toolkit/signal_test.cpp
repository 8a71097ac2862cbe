// Scoped connections: a view's subscription ends with the view, and a
// connection that outlives its signal (a model destroyed with its window
// while the view lives) is safe to end.
#include "toolkit/signal.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using kiv::toolkit::ScopedConnection;
using kiv::toolkit::Signal;

TEST(ScopedConnection, EndsTheSubscriptionWhenItGoes) {
    Signal<int> signal;
    std::vector<int> heard;
    {
        const ScopedConnection c = signal.connect_scoped([&heard](int v) { heard.push_back(v); });
        EXPECT_TRUE(c.connected());
        signal.emit(1);
    }
    signal.emit(2);
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_TRUE(signal.empty());
}

TEST(ScopedConnection, MovingHandsOverTheOneSubscription) {
    Signal<> signal;
    int runs = 0;
    ScopedConnection first = signal.connect_scoped([&runs] { ++runs; });
    ScopedConnection second = std::move(first);
    EXPECT_FALSE(first.connected()); // NOLINT(bugprone-use-after-move): moved-from is empty
    first.disconnect();              // ends nothing: the subscription moved on
    signal.emit();
    EXPECT_EQ(runs, 1);

    // Assigning over a live connection ends the old subscription.
    int other_runs = 0;
    second = signal.connect_scoped([&other_runs] { ++other_runs; });
    signal.emit();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(other_runs, 1);
    second.disconnect();
    second.disconnect();
    signal.emit();
    EXPECT_EQ(other_runs, 1);
    EXPECT_TRUE(signal.empty());
}

TEST(ScopedConnection, OutlivesItsSignalSafely) {
    // Under the sanitizers a connection that reached into a freed signal
    // fails here.
    auto signal = std::make_unique<Signal<int>>();
    ScopedConnection kept = signal->connect_scoped([](int) {});
    ScopedConnection moved_later = signal->connect_scoped([](int) {});
    signal.reset();
    EXPECT_FALSE(kept.connected());
    kept.disconnect();
    ScopedConnection taken = std::move(moved_later);
    taken = ScopedConnection{};
    EXPECT_FALSE(taken.connected());
}

TEST(ScopedConnection, ASlotMayDestroyTheSignalItRunsFrom) {
    // A model whose handler drops it (a window closed from its own event).
    auto signal = std::make_unique<Signal<>>();
    int later_runs = 0;
    ScopedConnection destroying = signal->connect_scoped([&signal] { signal.reset(); });
    ScopedConnection later = signal->connect_scoped([&later_runs] { ++later_runs; });
    signal->emit();
    EXPECT_EQ(signal, nullptr);
    // The round that was running finishes on the list it started with.
    EXPECT_EQ(later_runs, 1);
    EXPECT_FALSE(later.connected());
}

TEST(ScopedConnection, ASlotMayEndAnotherDuringANotification) {
    Signal<> signal;
    int second_runs = 0;
    ScopedConnection second;
    ScopedConnection first = signal.connect_scoped([&second] { second.disconnect(); });
    second = signal.connect_scoped([&second_runs] { ++second_runs; });
    signal.emit();
    EXPECT_EQ(second_runs, 0);
    EXPECT_FALSE(second.connected());
    EXPECT_TRUE(first.connected());
}
