// The event rules every handler of the program relies on, proven once with
// spies that count handler runs.
#include "toolkit/list_box.h"
#include "toolkit/option_button.h"
#include "toolkit/slider.h"

#include <gtest/gtest.h>
#include <vector>

using kiv::toolkit::ListBox;
using kiv::toolkit::Notify;

namespace {

void fill(ListBox& list, const std::vector<std::string>& entries) {
    for (const auto& e : entries)
        list.add(e);
}

struct Spy {
    int runs = 0;
    std::vector<int> seen; // selected index at each run
};

// Replaces the list's handler with one that counts runs and records the selection seen at each.
// Spy and list are captured by reference, so both must outlive any later selection change.
void attach(ListBox& list, Spy& spy) {
    list.on_click = [&list, &spy] {
        ++spy.runs;
        spy.seen.push_back(list.selected());
    };
}

} // namespace

// inside is true only for the span of set_selected, so runs_inside counts only runs made
// synchronously within that call.
TEST(ListBoxEvents, ProgrammaticChangeRunsHandlerOnceNestedInsideTheAssignment) {
    ListBox list{"list"};
    list.add("a");
    list.add("b");
    bool inside = false;
    int runs_inside = 0;
    list.on_click = [&] {
        if (inside)
            ++runs_inside;
    };
    inside = true;
    list.set_selected(1);
    inside = false;
    EXPECT_EQ(runs_inside, 1);
    EXPECT_EQ(list.selected(), 1);
}

TEST(ListBoxEvents, SameIndexRunsNothing) {
    ListBox list{"list"};
    list.add("a");
    Spy spy;
    attach(list, spy);
    // The first call moves from no selection (-1) to 0 and runs once; the same index again,
    // whether set by the program or by the user, runs nothing.
    list.set_selected(0);
    list.set_selected(0);
    list.select_by_user(0);
    EXPECT_EQ(spy.runs, 1);
}

TEST(ListBoxEvents, NotifyNoChangesSelectionSilently) {
    ListBox list{"list"};
    list.add("a");
    Spy spy;
    attach(list, spy);
    list.set_selected(0, Notify::No);
    EXPECT_EQ(list.selected(), 0);
    EXPECT_EQ(spy.runs, 0);
}

TEST(ListBoxEvents, TwoListsThatEchoEachOtherStopAfterOneEcho) {
    ListBox shown{"shown"};
    ListBox hidden{"hidden"};
    hidden.set_visible(false);
    for (const char* t : {"x", "y", "z"}) {
        shown.add(t);
        hidden.add(t);
    }
    int shown_runs = 0;
    int hidden_runs = 0;
    shown.on_click = [&] {
        ++shown_runs;
        hidden.set_selected(shown.selected());
    };
    hidden.on_click = [&] {
        ++hidden_runs;
        shown.set_selected(hidden.selected());
    };
    // The echo ends because set_selected to the index already held runs nothing. shown runs and
    // sets hidden to 2, hidden runs and sets shown to 2, which shown already holds.
    shown.select_by_user(2);
    EXPECT_EQ(shown_runs, 1);
    EXPECT_EQ(hidden_runs, 1);
    EXPECT_EQ(hidden.selected(), 2);
    // A hidden list keeps a selection and runs its handler like a shown one.
    hidden.set_selected(1);
    EXPECT_EQ(hidden_runs, 2);
    EXPECT_EQ(shown_runs, 2);
    EXPECT_EQ(shown.selected(), 1);
}

TEST(ListBoxEvents, RemovingTheSelectedEntryLeavesNoSelectionAndRunsNothing) {
    ListBox list{"list"};
    fill(list, {"a", "b", "c"});
    list.set_selected(1, Notify::No);
    Spy spy;
    attach(list, spy);
    // Removing the selected entry clears the selection rather than moving it to a neighbour, and
    // does so silently.
    list.remove(1);
    EXPECT_EQ(list.selected(), -1);
    EXPECT_EQ(spy.runs, 0);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.text(1), "c");
}

TEST(ListBoxEvents, ChangesBeforeTheSelectionKeepItOnTheSameEntry) {
    ListBox list{"list"};
    fill(list, {"a", "b", "c", "d"});
    list.set_selected(2, Notify::No);
    Spy spy;
    attach(list, spy);
    // A change before the selected entry shifts its index with it: after "a" is removed, "c" is at
    // 1. "0" then goes to the end and is removed again from there.
    list.remove(0);
    EXPECT_EQ(list.text(list.selected()), "c");
    list.add("0"); // unsorted: appended after the selection
    EXPECT_EQ(list.text(list.selected()), "c");
    list.remove(3);
    EXPECT_EQ(list.text(list.selected()), "c");
    EXPECT_EQ(spy.runs, 0);

    ListBox sorted{"sorted", true};
    for (const char* t : {"b", "d", "f"})
        sorted.add(t);
    sorted.set_selected(1, Notify::No);
    sorted.add("a"); // before the selected "d"
    sorted.add("c");
    sorted.add("e"); // after it
    // Sorted inserts before "d" shift its index from 1 to 3; "e" goes after it and leaves the
    // index at 3.
    EXPECT_EQ(sorted.selected(), 3);
    EXPECT_EQ(sorted.text(3), "d");
}

TEST(ListBoxEvents, ClearRemovesEntriesAndSelectionAndRunsNothing) {
    ListBox list{"list"};
    fill(list, {"a", "b"});
    list.set_selected(1, Notify::No);
    Spy spy;
    attach(list, spy);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.selected(), -1);
    EXPECT_EQ(spy.runs, 0);
}

TEST(ListBoxEvents, OutOfRangeSelectionIsRefusedAndReadsGiveEmptyText) {
    ListBox list{"list"};
    fill(list, {"a"});
    Spy spy;
    attach(list, spy);
    // With one entry, indices 1 and -2 are refused, leaving the selection at -1 and running
    // nothing.
    list.set_selected(1);
    list.set_selected(-2);
    EXPECT_EQ(list.selected(), -1);
    EXPECT_EQ(spy.runs, 0);
    EXPECT_EQ(list.text(1), "");
    EXPECT_EQ(list.text(-1), "");
    EXPECT_EQ(list.text(49), "");
}

TEST(ListBoxEvents, ReplacingKeepsCountOrderAndSelection) {
    ListBox list{"list"};
    fill(list, {"a", "b", "c"});
    list.set_selected(2, Notify::No);
    // set_text replaces in place: the unsorted list is not reordered and the selection index stays
    // 2.
    list.set_text(1, "z");
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"a", "z", "c"}));
    EXPECT_EQ(list.selected(), 2);
}

TEST(ListBoxEvents, LearnerCannotSelectInAHiddenOrDisabledList) {
    ListBox list{"list"};
    fill(list, {"a", "b"});
    Spy spy;
    attach(list, spy);
    list.set_visible(false);
    // select_by_user is refused on a hidden or disabled list, unlike set_selected, which the
    // hidden list in the echo test accepts.
    list.select_by_user(1);
    list.set_visible(true);
    list.set_enabled(false);
    list.select_by_user(1);
    EXPECT_EQ(list.selected(), -1);
    EXPECT_EQ(spy.runs, 0);
}

TEST(SliderEvents, OnlyTheLearnersMovesRunTheHandler) {
    kiv::toolkit::Slider slider{"s"};
    int runs = 0;
    slider.on_scroll = [&] { ++runs; };
    // set_value changes the value silently. move_by_user(300) is clamped to 255 and runs the
    // handler once; moving to the value already held runs nothing.
    slider.set_value(128);
    EXPECT_EQ(runs, 0);
    slider.move_by_user(300);
    EXPECT_EQ(slider.value(), 255);
    EXPECT_EQ(runs, 1);
    slider.move_by_user(255); // at the end already
    EXPECT_EQ(runs, 1);
}

TEST(OptionButtonEvents, DesignSelectionRunsNothingAndTheLearnersClickRunsTheHandler) {
    kiv::toolkit::OptionButton a{"a"}, b{"b"};
    kiv::toolkit::OptionButton::group({&a, &b});
    int runs = 0;
    a.on_click = b.on_click = [&] { ++runs; };
    // set_checked is silent. The click checks b and the group unchecks a, with one run in all, the
    // click's.
    a.set_checked(true);
    EXPECT_EQ(runs, 0);
    b.click_by_user();
    EXPECT_TRUE(b.checked());
    EXPECT_FALSE(a.checked());
    EXPECT_EQ(runs, 1);
}
