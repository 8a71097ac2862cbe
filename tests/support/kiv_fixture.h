#pragma once

#include "content/content.h"
#include "run/kiv.h"
#include "support/phrase_rows.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kiv::testing {

// The built-in content cut to its first `left` left and `right` right phrases.
content::TestContent cut_content(int left, int right);

// A content of `left` and `right` made-up phrases ("Ляво 7", "Дясно 7"), with the
// built-in explanations, flags and settings.
content::TestContent generated_content(int left, int right);

// Sets the explanation flag of an item, lengthening the flag list with "0"
// flags when the item lies beyond it.
void set_explanation_flag(content::TestContent& content, int item, const std::string& flag);

// The parallel-list invariants of the main window: equal counts, every id in
// exactly one place, every shown id the id of the phrase beside it.
::testing::AssertionResult invariants_hold(const run::Kiv& kiv);

// Drives the main window as a learner does, through the entry points the
// views call, and checks the invariants after every step.
class Learner {
public:
    explicit Learner(run::Kiv& kiv) : m_kiv(kiv) {}

    void pick(int side, int id);            // click the phrase with that id
    void pick_line(int row);                // click an answer line
    void press(int button);                 // Uprawl(button)
    void record(int left_id, int right_id); // pick both, press "Избрах"

private:
    void check();
    run::Kiv& m_kiv;
};

} // namespace kiv::testing
