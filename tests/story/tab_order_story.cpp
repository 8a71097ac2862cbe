/*
 * Checks the main window's keyboard order in three states: at start-up, once two recorded lines
 * make "Оцени" usable, and after evaluating. goes_round walks a chain of control names with Tab
 * and Shift+Tab, and choose picks a phrase's row by its text, so the story works whatever order
 * the lists sort into.
 */
#include "story/tab_order_story.h"

#include "support/kiv_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kiv::story {

content::TestContent tab_order_content() {
    return testing::cut_content(2, 2);
}

namespace {

using Chain = std::vector<std::string>;

std::string joined(const Chain& chain) {
    std::string text;
    for (const std::string& name : chain)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// From the chain's first control, once round the window forwards and once
// backwards.
void goes_round(run::Kiv& kiv, LearnerDriver& ui, const std::string& stage, const Chain& chain) {
    // Needs a non-empty chain. Tabbing chain.size() times from the first control ends back on it:
    // for {A, B, C} the focus goes B, C, A, which is the chain rotated by one.
    ui.focus(kiv, chain.front());
    Chain forward;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        ui.key(Key::Tab);
        forward.push_back(ui.focused(kiv));
    }
    Chain expected(chain.begin() + 1, chain.end());
    expected.push_back(chain.front());
    ui.check(forward == expected,
             stage + ": Tab goes round " + joined(chain) + " (went " + joined(forward) + ")");

    // The backward walk starts where the forward one ended, on the first control, so for {A, B, C}
    // Shift+Tab gives C, B, A.
    Chain backward;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        ui.key(Key::Tab, true);
        backward.push_back(ui.focused(kiv));
    }
    const Chain reversed(chain.rbegin(), chain.rend());
    ui.check(backward == reversed,
             stage + ": Shift+Tab goes back round (went " + joined(backward) + ")");
}

// The item's phrase chosen by a click on its row, as the learner finds it.
void choose(run::Kiv& kiv, LearnerDriver& ui, int side, int item) {
    const std::string list = "Slowo(" + std::to_string(side) + ")";
    const std::string phrase = kiv.content().Danni[static_cast<std::size_t>(side)].text(item - 1);
    const auto rows = ui.rows(kiv, list);
    const auto row = std::find(rows.begin(), rows.end(), phrase);
    ui.check(row != rows.end(), "\"" + phrase + "\" is shown in " + list);
    if (row != rows.end())
        ui.click_row(kiv, list, static_cast<int>(row - rows.begin()));
}

} // namespace

void run_tab_order_story(run::Kiv& kiv, LearnerDriver& ui) {
    // "Оцени" (Uprawl(2)) is disabled and the indicator Prowerka(1) hidden at start-up, so both
    // are left out.
    goes_round(kiv, ui, "start-up",
               {"Slowo(0)", "Slowo(1)", "Slowo(2)", "Uprawl(0)", "Uprawl(1)", "Prowerka(0)",
                "Uprawl(3)", "Grafika(0)"});

    for (int item = 1; item <= 2; ++item) {
        choose(kiv, ui, 0, item);
        choose(kiv, ui, 1, item);
        ui.click(kiv, "Uprawl(0)");
    }
    // "Оцени" follows the counts as they stand when a button is pressed.
    ui.click(kiv, "Uprawl(0)");
    // The second record began with 1 line and 1 right phrase, short of three lines per right
    // phrase; the extra press begins with 2 lines and none left, which enables it.
    ui.check(ui.enabled(kiv, "Uprawl(2)"), "two lines recorded: \"Оцени\" usable");
    goes_round(kiv, ui, "ready to evaluate",
               {"Slowo(0)", "Slowo(1)", "Slowo(2)", "Uprawl(0)", "Uprawl(1)", "Uprawl(2)",
                "Prowerka(0)", "Uprawl(3)", "Grafika(0)"});

    ui.click(kiv, "Uprawl(2)");
    // In review the indicator joins the chain, while the three answering buttons are disabled and
    // drop out.
    goes_round(kiv, ui, "review",
               {"Slowo(0)", "Slowo(1)", "Slowo(2)", "Prowerka(1)", "Prowerka(0)", "Uprawl(3)",
                "Grafika(0)"});
}

} // namespace kiv::story
