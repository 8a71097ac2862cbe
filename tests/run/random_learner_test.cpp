// A learner who does anything in any order, over contents of every shape:
// after every event the main window must still be consistent.
#include "appearance/cwiat.h"
#include "content/numbers.h"
#include "content/pictures_window.h"
#include "run/kiv.h"
#include "support/kiv_fixture.h"
#include "support/random_content.h"
#include "toolkit/collation.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>

namespace {

using kiv::run::Kiv;
using kiv::testing::env_number;
using kiv::testing::Rng;
using kiv::testing::uniform;

// What the learner has done that the window does not tell by itself.
struct Seen {
    bool evaluated = false;
};

void act(Kiv& kiv, Rng& rng, Seen& seen) {
    auto pick_row = [&](kiv::toolkit::ListBox& list) {
        if (list.count() > 0)
            list.select_by_user(uniform(rng, 0, list.count() - 1));
    };
    auto* dialog = kiv.dialog();
    const int choice = uniform(rng, 0, dialog != nullptr ? 19 : 11);
    switch (choice) {
    case 0:
    case 1:
        pick_row(kiv.Slowo[0]);
        break;
    case 2:
    case 3:
        pick_row(kiv.Slowo[1]);
        break;
    case 4:
        pick_row(kiv.Slowo[2]);
        break;
    case 5:
    case 6:
    case 7:
    case 8: {
        const int button = choice <= 6 ? 0 : uniform(rng, 1, 3);
        // "Оцени" evaluates when it can be pressed and there is a line.
        const bool evaluates = button == 2 && kiv.Uprawl[2].enabled() && kiv.Slowo[2].count() > 0;
        kiv.Uprawl[static_cast<std::size_t>(button)].click_by_user();
        seen.evaluated = seen.evaluated || evaluates;
        break;
    }
    case 9:
        kiv.Grafika[0].click_by_user();
        break;
    case 10:
        if (auto* pictures = kiv.pictures_window(); pictures != nullptr && pictures->shown())
            pictures->close_by_user();
        else
            kiv.Cwqt.click_by_user();
        break;
    case 11:
        kiv.Cwqt.click_by_user();
        break;
    case 12:
    case 13:
    case 14:
        dialog->Slider1[static_cast<std::size_t>(uniform(rng, 0, 2))].move_by_user(
            uniform(rng, -10, 265));
        break;
    case 15:
        dialog->Option1[static_cast<std::size_t>(uniform(rng, 0, 2))].click_by_user();
        break;
    case 16:
        pick_row(dialog->List_font[1]);
        break;
    case 17:
        dialog->mnu_zapis.click_by_user();
        break;
    case 18:
        dialog->mnu_Otkaz.click_by_user();
        break;
    default:
        dialog->close_by_user();
        break;
    }
}

::testing::AssertionResult consistent(const Kiv& kiv, const Seen& seen) {
    if (auto r = kiv::testing::invariants_hold(kiv); !r)
        return r;
    // "Избрах" tells whether the test is still unevaluated.
    if (kiv.Uprawl[0].enabled() == seen.evaluated)
        return ::testing::AssertionFailure() << "Избрах enabled=" << kiv.Uprawl[0].enabled()
                                             << " but evaluated=" << seen.evaluated;
    if (kiv.Uprawl[1].enabled() == seen.evaluated)
        return ::testing::AssertionFailure() << "Върни does not follow the phase";
    if (kiv.Prowerka[1].visible() != seen.evaluated)
        return ::testing::AssertionFailure() << "indicator visibility does not follow the phase";
    if (seen.evaluated) {
        const std::string& caption = kiv.Ndapis.caption();
        const std::string prefix = "Верни: ";
        if (caption.rfind(prefix, 0) != 0 || caption.back() != '%')
            return ::testing::AssertionFailure() << "grade caption " << caption;
        const double grade = kiv::content::read_number(caption.substr(prefix.size()));
        if (grade < 0 || grade > 100)
            return ::testing::AssertionFailure() << "grade " << grade;
        if (kiv.Uprawl[2].enabled())
            return ::testing::AssertionFailure() << "Оцени enabled after evaluation";
        if (kiv.Slowo[2].selected() < 0)
            return ::testing::AssertionFailure() << "review without a selected line";
    }
    if (kiv.Cweta[0].count() != 19)
        return ::testing::AssertionFailure() << "appearance list has " << kiv.Cweta[0].count();
    if (kiv.Current_Item < 0 || kiv.Current_Item > kiv.content().Danni[0].count())
        return ::testing::AssertionFailure() << "current item " << kiv.Current_Item;
    return ::testing::AssertionSuccess();
}

} // namespace

// CI runs a bounded number of events; KIV_RANDOM_EVENTS=1000000 makes a soak,
// KIV_RANDOM_SEED replays a run.
TEST(RandomLearner, AnySequenceOfActionsKeepsTheWindowConsistent) {
    kiv::toolkit::set_collation_locale("bg");
    const long total = env_number("KIV_RANDOM_EVENTS", 30000);
    const auto seed = static_cast<unsigned>(env_number("KIV_RANDOM_SEED", 20261212));
    Rng rng(seed);
    kiv::toolkit::FixedScreenFonts fonts_list({"Arial", "Liberation Serif", "Times New Roman"});
    auto fonts = std::make_shared<kiv::toolkit::FixedScreenFonts>(fonts_list);
    long events = 0;
    int contents = 0;
    while (events < total) {
        const int left = uniform(rng, 1, 300);
        const int right = uniform(rng, 1, 300);
        const auto content = kiv::testing::random_content(rng, left, right);
        Kiv kiv(content);
        kiv.set_screen_fonts(fonts);
        ++contents;
        Seen seen;
        ASSERT_TRUE(consistent(kiv, seen)) << "after start-up, seed " << seed;
        const int length = uniform(rng, 1, 2000);
        for (int i = 0; i < length && events < total; ++i, ++events) {
            act(kiv, rng, seen);
            ASSERT_TRUE(consistent(kiv, seen))
                << "event " << events << " of content " << contents << ", seed " << seed;
        }
    }
    RecordProperty("events", std::to_string(events));
    std::printf("random learner: %ld events over %d contents, seed %u\n", events, contents, seed);
    kiv::toolkit::set_collation_locale("");
}
