#pragma once

// A learner's whole test, written once for every front end: the start-up as
// the learner finds it, the pictures window, 25 pairs recorded with one
// withdrawal, the evaluation to "Верни: 76%", the review line by line with
// "ДА"/"НЕ", an explanation, the colour dialog whose "Запис" recolours the
// main window, and the program's end. Each front end runs it through its own
// LearnerDriver, and may add checks only it can make at the named moments.
#include "content/content.h"
#include "run/kiv.h"
#include "story/learner_driver.h"

#include <functional>
#include <string>
#include <vector>

namespace kiv::story {

// The content the story is written for: the built-in test, one of whose left
// phrases has a picture.
content::TestContent story_content();

// How this learner answers. Items count from 1. Every item is recorded with
// its own partner except the ones in `crossed`, each of which is recorded with
// the partner of the next item of its cycle (the last with the first's). The
// story's counts hold for six crossed items: 19 of 25 right.
struct StoryPlan {
    std::string name;
    std::vector<std::vector<int>> crossed;
    // Lines recorded when the learner withdraws line `withdraw_line` (from 0).
    int withdraw_after = 0;
    int withdraw_line = 0;
    // "Върни" pressed with Enter where it has the focus, else clicked.
    bool withdraw_by_key = false;
};

// The plans every front end runs: a middle line withdrawn early, the last
// line withdrawn with Enter, and a cycle of six late crossings.
std::vector<StoryPlan> story_plans();

// Where a front end may add the checks only it can make, with the program in
// the state the story has brought it to.
enum class Moment {
    StartUp,      // nothing done yet
    PicturesOpen, // the pictures window enlarges the selected item's picture
    Explained,    // review: a wrong line selected and explained
    DialogOpen,   // the colour dialog just opened, nothing moved
    SizeChosen,   // in the dialog: red mixed, size 14 chosen, not yet applied
    AfterZapis,   // "Запис" applied red and 14 points to the main window
    BeforeEnding, // review done, no dialog open
};
using FrontEndChecks = std::function<void(Moment)>;

// Runs the story on a program just started on story_content().
void run_whole_test_story(run::Kiv& kiv, LearnerDriver& ui, const StoryPlan& plan,
                          const FrontEndChecks& front_end = {});

} // namespace kiv::story
