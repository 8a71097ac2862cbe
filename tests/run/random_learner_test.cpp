// A learner who does anything in any order, over contents of every shape:
// after every event the main window must still be consistent, and it must show
// exactly what a plain reckoning of the learner's actions says it must.
#include "appearance/cwiat.h"
#include "content/numbers.h"
#include "platform/collation.h"
#include "run/kiv.h"
#include "run/pictures_window.h"
#include "support/handler_spy.h"
#include "support/kiv_fixture.h"
#include "support/learner_reckoning.h"
#include "support/random_content.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using kiv::run::Kiv;
using kiv::testing::env_number;
using kiv::testing::HandlerSpy;
using kiv::testing::LearnerReckoning;
using kiv::testing::Rng;
using kiv::testing::RuleCase;
using kiv::testing::uniform;

// What the learner has done that the window does not tell by itself.
struct Seen {
    bool evaluated = false;
};

// One event of the learner, told to the window and to the reckoning alike.
void act(Kiv& kiv, Rng& rng, Seen& seen, LearnerReckoning& reckoning) {
    auto pick_row = [&](int list, int row) {
        kiv.Slowo[static_cast<std::size_t>(list)].select_by_user(row);
        reckoning.select(list, row);
    };
    auto pick_some_row = [&](int list) {
        if (reckoning.rows(list) > 0)
            pick_row(list, uniform(rng, 0, reckoning.rows(list) - 1));
    };
    auto* dialog = kiv.dialog();
    // Mostly answering, so that most tests get evaluated within their events.
    const int choice = uniform(rng, 0, dialog != nullptr ? 26 : 19);
    switch (choice) {
    case 0:
    case 1:
    case 2:
        pick_some_row(0);
        break;
    case 3:
        pick_some_row(1);
        break;
    case 4:
    case 5:
        // A learner who knows the answer picks its partner.
        if (const int row = reckoning.partner_row(); row >= 0)
            pick_row(1, row);
        else
            pick_some_row(1);
        break;
    case 6:
        pick_some_row(2);
        break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: {
        static const int buttons[] = {0, 0, 0, 0, 0, 1, 2, 2, 3};
        const int button = buttons[choice - 7];
        // "Оцени" evaluates when it can be pressed and there is a line.
        const bool evaluates = button == 2 && kiv.Uprawl[2].enabled() && kiv.Slowo[2].count() > 0;
        kiv.Uprawl[static_cast<std::size_t>(button)].click_by_user();
        reckoning.press(button);
        seen.evaluated = seen.evaluated || evaluates;
        break;
    }
    case 16:
        kiv.Grafika[0].click_by_user();
        reckoning.click_picture();
        break;
    case 17:
        if (auto* pictures = kiv.pictures_window(); pictures != nullptr && pictures->shown()) {
            pictures->close_by_user();
            reckoning.close_pictures();
            break;
        }
        [[fallthrough]];
    case 18:
    case 19:
        kiv.Cwqt.click_by_user();
        reckoning.note("Color");
        break;
    case 20:
    case 21:
    case 22: {
        const int slider = uniform(rng, 0, 2);
        const int value = uniform(rng, -10, 265);
        dialog->Slider1[static_cast<std::size_t>(slider)].move_by_user(value);
        reckoning.note("Slider1(" + std::to_string(slider) + ") to " + std::to_string(value));
        break;
    }
    case 23: {
        const int option = uniform(rng, 0, 2);
        dialog->Option1[static_cast<std::size_t>(option)].click_by_user();
        reckoning.note("Option1(" + std::to_string(option) + ")");
        break;
    }
    case 24:
        if (auto& sizes = dialog->List_font[1]; sizes.count() > 0)
            sizes.select_by_user(uniform(rng, 0, sizes.count() - 1));
        reckoning.note("a font size");
        break;
    case 25:
        if (uniform(rng, 0, 1) == 0) {
            dialog->mnu_zapis.click_by_user();
            reckoning.note("Запис");
        } else {
            dialog->mnu_Otkaz.click_by_user();
            reckoning.note("Отказ");
        }
        break;
    default:
        dialog->close_by_user();
        reckoning.note("close box of the dialog");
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

::testing::AssertionResult as_reckoned(const Kiv& kiv, const LearnerReckoning& reckoning) {
    if (std::string wrong = reckoning.differs(kiv); !wrong.empty())
        return ::testing::AssertionFailure() << wrong << "\nlast actions:\n" << reckoning.log();
    return ::testing::AssertionSuccess();
}

constexpr long default_events = 30000;
constexpr unsigned default_seed = 20261212;

} // namespace

// CI runs a bounded number of events; KIV_RANDOM_EVENTS=1000000 makes a soak,
// KIV_RANDOM_SEED replays a run.
TEST(RandomLearner, AnySequenceOfActionsShowsWhatTheLearnerMustSee) {
    kiv::platform::set_collation_locale("bg");
    const long total = env_number("KIV_RANDOM_EVENTS", default_events);
    const auto seed = static_cast<unsigned>(env_number("KIV_RANDOM_SEED", default_seed));
    Rng rng(seed);
    kiv::toolkit::FixedScreenFonts fonts_list({"Arial", "Liberation Serif", "Times New Roman"});
    auto fonts = std::make_shared<kiv::toolkit::FixedScreenFonts>(fonts_list);
    long events = 0;
    int contents = 0;
    kiv::testing::RuleReach reach;
    // An echo without end stops the test with the content and the actions
    // that led to it.
    const LearnerReckoning* current = nullptr;
    HandlerSpy spy([&](const std::string& message) {
        throw std::runtime_error(message + ", content " + std::to_string(contents) + ", seed " +
                                 std::to_string(seed) + "\nlast actions:\n" +
                                 (current != nullptr ? current->log() : std::string()));
    });
    while (events < total) {
        const auto content = kiv::testing::random_shaped_content(rng, 300);
        Kiv kiv(content, kiv::run::LoadStep::Skip);
        kiv.set_screen_fonts(fonts);
        spy.watch(kiv);
        ++contents;
        spy.start_event("start-up");
        kiv.Form_Load();
        LearnerReckoning reckoning(content);
        current = &reckoning;
        Seen seen;
        ASSERT_TRUE(consistent(kiv, seen)) << "after start-up, seed " << seed;
        ASSERT_TRUE(as_reckoned(kiv, reckoning))
            << "after start-up of content " << contents << ", seed " << seed;
        const bool small = content.Danni[0].count() <= 12 && content.Danni[1].count() <= 12;
        const int length = uniform(rng, 1, small ? 300 : 300);
        // Once evaluated, a few looks at the review and on to the next test.
        int review = uniform(rng, 0, 30);
        for (int i = 0; i < length && events < total && (!seen.evaluated || review-- > 0);
             ++i, ++events) {
            for (kiv::toolkit::Window* window :
                 {static_cast<kiv::toolkit::Window*>(kiv.dialog()),
                  static_cast<kiv::toolkit::Window*>(kiv.pictures_window())})
                if (window != nullptr)
                    spy.watch(*window);
            spy.start_event("event " + std::to_string(events));
            act(kiv, rng, seen, reckoning);
            ASSERT_TRUE(consistent(kiv, seen))
                << "event " << events << " of content " << contents << ", seed " << seed;
            ASSERT_TRUE(as_reckoned(kiv, reckoning))
                << "event " << events << " of content " << contents << ", seed " << seed;
        }
        reach += reckoning.reach();
        current = nullptr;
    }
    RecordProperty("events", std::to_string(events));
    std::printf("random learner: %ld events over %d contents, seed %u\nreached: %s\n", events,
                contents, seed, reach.summary().c_str());
    // CI's run that misses a boundary has stopped testing it: the contents or
    // the learner's choices no longer lead there. (Another seed may miss a
    // rare one by chance; it is told above.)
    if (total >= default_events && seed == default_seed) {
        EXPECT_EQ(reach.missing(), "") << "boundaries never reached, seed " << seed;
    }
    kiv::platform::set_collation_locale("");
}

// The checks above can fail: a window that shows one thing wrong is caught,
// and an echo between two lists is stopped instead of running for ever.
TEST(RandomLearnerChecks, TheReckoningCatchesWhatTheWindowShowsWrong) {
    kiv::platform::set_collation_locale("bg");
    auto content = kiv::testing::generated_content(4, 4);
    struct Case {
        const char* what;
        void (*spoil)(Kiv&);
        const char* named;
    };
    const Case cases[] = {
        {"Оцени enabled", [](Kiv& k) { k.Uprawl[2].set_enabled(true); }, "Оцени enabled"},
        {"remaining count", [](Kiv& k) { k.Ndapis.set_caption("Остават: 3"); }, "Ndapis"},
        {"indicator", [](Kiv& k) { k.Prowerka[1].set_text("ДА"); }, "indicator"},
        {"explanation box", [](Kiv& k) { k.Prowerka[0].set_text(""); }, "Prowerka(0)"},
        {"a left row", [](Kiv& k) { k.Slowo[0].set_text(1, "Ляво 9"); }, "Slowo(0) row 1"},
        {"the selection", [](Kiv& k) { k.Slowo[1].set_selected(2, kiv::toolkit::Notify::No); },
         "Slowo(1) selected"},
    };
    for (const Case& c : cases) {
        Kiv kiv(content);
        LearnerReckoning reckoning(content);
        ASSERT_EQ(reckoning.differs(kiv), "") << c.what;
        c.spoil(kiv);
        EXPECT_NE(reckoning.differs(kiv).find(c.named), std::string::npos) << c.what;
    }

    // Two lines recorded with four right phrases: "Оцени" follows only at the
    // next press, and a grade of 1 in 4 correct is 25.
    Kiv kiv(content);
    LearnerReckoning reckoning(content);
    auto record = [&](int left_row, int right_row) {
        kiv.Slowo[0].select_by_user(left_row);
        reckoning.select(0, left_row);
        kiv.Slowo[1].select_by_user(right_row);
        reckoning.select(1, right_row);
        kiv.Uprawl[0].click_by_user();
        reckoning.press(0);
        ASSERT_TRUE(as_reckoned(kiv, reckoning));
    };
    record(0, 0);
    record(0, 1);
    record(0, 0);
    EXPECT_FALSE(reckoning.enabled(2));
    kiv.Uprawl[0].click_by_user();
    reckoning.press(0);
    EXPECT_TRUE(reckoning.enabled(2));
    EXPECT_EQ(reckoning.reach().count(RuleCase::RuleAtBoundary), 1);
    ASSERT_TRUE(as_reckoned(kiv, reckoning));
    kiv.Uprawl[2].click_by_user();
    reckoning.press(2);
    EXPECT_TRUE(as_reckoned(kiv, reckoning));
    EXPECT_EQ(kiv.Ndapis.caption(), "Верни: 25%");
    kiv::platform::set_collation_locale("");
}

TEST(RandomLearnerChecks, TheSpyStopsAnEchoBetweenTwoLists) {
    Kiv kiv(kiv::testing::generated_content(5, 5));
    // A partner that answers each selection with the next row echoes back
    // and forth without end.
    kiv.dum_N[0].on_click = [&kiv] {
        kiv.Slowo[0].set_selected((kiv.dum_N[0].selected() + 1) % kiv.Slowo[0].count());
    };
    std::string stopped;
    HandlerSpy spy([&stopped](const std::string& message) {
        stopped = message;
        throw std::runtime_error(message);
    });
    spy.watch(kiv);
    spy.watch(kiv); // a second look counts nothing twice
    spy.start_event("a click on a left phrase");
    EXPECT_THROW(kiv.Slowo[0].select_by_user(3), std::runtime_error);
    EXPECT_EQ(spy.runs(), HandlerSpy::run_cap + 1);
    EXPECT_NE(stopped.find("a click on a left phrase"), std::string::npos) << stopped;

    // The window's own echo stops after one step.
    Kiv sound(kiv::testing::generated_content(5, 5));
    HandlerSpy quiet([](const std::string& message) { throw std::runtime_error(message); });
    quiet.watch(sound);
    quiet.start_event("a click on a left phrase");
    sound.Slowo[0].select_by_user(3);
    EXPECT_EQ(quiet.runs(), 2); // Slowo(0), then dum_N(0)
}
