// The learner stories of tests/story/ on the null front end: the shared code
// runs on the front-end contract alone, with no window anywhere, and every
// check the stories make of the models' behaviour holds there too.
#include "null/null_front_end.h"
#include "null/null_learner_driver.h"
#include "story/tab_order_story.h"
#include "story/whole_test_story.h"

#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kiv::test_support::NullLearnerDriver;
using kiv::test_support::NullProgram;

// The null front end must meet the whole front-end contract, so a missing service fails the build
// here rather than in a story.
static_assert(kiv::app::FrontEnd<kiv::test_support::NullFrontEnd>);

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

void expect_story_held(const NullLearnerDriver& ui) {
    // A story making no check would pass vacuously, so at least one is required.
    EXPECT_GT(ui.passed(), 0) << "the story made no check";
    EXPECT_TRUE(ui.failures().empty()) << joined(ui.failures());
    std::printf("%d checks passed, %zu skipped\n", ui.passed(), ui.skipped().size());
}

class WholeTestStory : public testing::TestWithParam<kiv::story::StoryPlan> {};

TEST_P(WholeTestStory, HoldsWithNoWindows) {
    const kiv::content::TestContent content = kiv::story::story_content();
    NullProgram program(content);
    NullLearnerDriver ui(program.desktop());
    // Exit is counted, read through program_ended, instead of being obeyed.
    ui.count_ends(program.kiv());
    kiv::story::run_whole_test_story(program.kiv(), ui, GetParam());
    expect_story_held(ui);
}

INSTANTIATE_TEST_SUITE_P(Plans, WholeTestStory, testing::ValuesIn(kiv::story::story_plans()),
                         [](const auto& plan) {
                             std::string name;
                             for (char c : plan.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(TabOrderStory, HoldsWithNoWindows) {
    const kiv::content::TestContent content = kiv::story::tab_order_content();
    NullProgram program(content);
    NullLearnerDriver ui(program.desktop());
    ui.count_ends(program.kiv());
    kiv::story::run_tab_order_story(program.kiv(), ui);
    expect_story_held(ui);
}

} // namespace
