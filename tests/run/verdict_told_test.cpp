// The correct/wrong indicator tells its views the verdict of every newly
// selected answer line, also when the verdict stays the same: a screen reader
// hears "ДА" or "НЕ" for each line the learner moves to.
#include "platform/collation.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using kiv::run::Kiv;
using kiv::testing::Learner;
using kiv::toolkit::Property;

namespace {

class VerdictTold : public ::testing::Test {
protected:
    void SetUp() override { kiv::platform::set_collation_locale("bg"); }
    void TearDown() override { kiv::platform::set_collation_locale(""); }
};

} // namespace

TEST_F(VerdictTold, EveryNewlySelectedLineTellsItsVerdictOnce) {
    Kiv kiv;
    Learner learner(kiv);
    learner.record(1, 2); // wrong
    learner.record(2, 1); // wrong
    learner.record(3, 3); // right
    learner.record(4, 4); // right

    std::vector<std::string> told;
    const auto id = kiv.Prowerka[1].changed.connect([&](Property p) {
        if (p == Property::Text)
            told.push_back(kiv.Prowerka[1].text());
    });
    for (int line : {0, 1, 2, 3, 3, 1})
        learner.pick_line(line);
    kiv.Prowerka[1].changed.disconnect(id);

    // Selecting the line already selected runs nothing and tells nothing.
    EXPECT_EQ(told, (std::vector<std::string>{"НЕ", "НЕ", "ДА", "ДА", "НЕ"}));
}
