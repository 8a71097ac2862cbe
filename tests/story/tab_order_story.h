#pragma once

// The keyboard order of the main window, written once for every front end:
// Tab and Shift+Tab go round the controls a learner can use, in the window's
// order, and pass over the ones that are hidden or disabled, at start-up,
// with "Оцени" usable, and in review.
#include "content/content.h"
#include "run/kiv.h"
#include "story/learner_driver.h"

namespace kiv::story {

// Two items a side: two lines recorded make "Оцени" usable.
content::TestContent tab_order_content();

// Runs the scenario on a program just started on tab_order_content().
void run_tab_order_story(run::Kiv& kiv, LearnerDriver& ui);

} // namespace kiv::story
