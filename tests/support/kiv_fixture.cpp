/*
 * Builds contents for tests, either the built-in content cut short or lists of made-up phrases,
 * and sets an item's explanation flag. invariants_hold checks that each phrase list Slowo(0) and
 * Slowo(1) runs beside its id list dum_N(0) and dum_N(1), and that the answer lines Slowo(2) run
 * beside dum_N(2) and dum_N(3), the left and right ids of each line. Learner works the lists and
 * buttons through the entry points the views call, checks those invariants after every step, and
 * holds a reference to the Kiv it drives.
 */
#include "support/kiv_fixture.h"

#include "content/numbers.h"

#include <set>
#include <vector>

namespace kiv::testing {

// Keeps the first n entries of each list, copied from the start, so left and right must not exceed
// the built-in lists' counts.
content::TestContent cut_content(int left, int right) {
    content::TestContent c = content::built_in_content();
    auto cut = [](const content::TextList& list, int n) {
        std::vector<std::string> entries(list.entries().begin(), list.entries().begin() + n);
        return content::TextList(std::move(entries));
    };
    c.Danni[0] = cut(c.Danni[0], left);
    c.Danni[1] = cut(c.Danni[1], right);
    return c;
}

content::TestContent generated_content(int left, int right) {
    content::TestContent c = content::built_in_content();
    // Phrase k of a side has id k and carries its number, so left = 3 gives "Ляво 1", "Ляво 2" and
    // "Ляво 3".
    std::vector<std::string> l, r;
    for (int k = 1; k <= left; ++k)
        l.push_back("Ляво " + content::decimal(k));
    for (int k = 1; k <= right; ++k)
        r.push_back("Дясно " + content::decimal(k));
    c.Danni[0] = content::TextList(std::move(l));
    c.Danni[1] = content::TextList(std::move(r));
    // New lists: every left phrase up to the shorter list's length has its
    // partner, not just the built-in test's 25.
    c.pair_count.reset();
    return c;
}

void set_explanation_flag(content::TestContent& content, int item, const std::string& flag) {
    auto flags = content.Otgowor[0].entries();
    // The item is itself the index into the flag list: with two flags and item 4 the list grows to
    // five, entries 2 to 4 become "0", then entry 4 takes the flag.
    if (static_cast<int>(flags.size()) <= item)
        flags.resize(static_cast<std::size_t>(item) + 1, "0");
    flags[static_cast<std::size_t>(item)] = flag;
    content.Otgowor[0] = content::TextList(std::move(flags));
}

::testing::AssertionResult invariants_hold(const run::Kiv& kiv) {
    const auto& s = kiv.Slowo;
    const auto& d = kiv.dum_N;
    if (d[0].count() != s[0].count() || d[1].count() != s[1].count())
        return ::testing::AssertionFailure() << "phrase list and id list counts differ";
    if (d[2].count() != s[2].count() || d[3].count() != s[2].count())
        return ::testing::AssertionFailure() << "answer list and its id lists counts differ";
    // For a side with n phrases, the ids offered in its list and the ids in its column of the
    // answers must together hold each of "1" to "n" once: with three left phrases, offered "2" and
    // "3" and answered "1" pass.
    for (int side = 0; side < 2; ++side) {
        const auto& phrases = kiv.content().Danni[static_cast<std::size_t>(side)];
        std::multiset<std::string> ids;
        for (const auto& id : d[static_cast<std::size_t>(side)].entries())
            ids.insert(id);
        for (const auto& id : d[static_cast<std::size_t>(side) + 2].entries())
            ids.insert(id);
        for (int k = 1; k <= phrases.count(); ++k)
            if (ids.count(content::decimal(k)) != 1)
                return ::testing::AssertionFailure() << "side " << side << " id " << k << " is in "
                                                     << ids.count(content::decimal(k)) << " places";
        // This catches an entry that is no id from 1 to n, such as "0" or "7" beside three
        // phrases, which the per-id counts miss but which still adds to the total.
        if (static_cast<int>(ids.size()) != phrases.count())
            return ::testing::AssertionFailure() << "side " << side << " has stray ids";
        const auto& shown = s[static_cast<std::size_t>(side)];
        for (int i = 0; i < shown.count(); ++i) {
            const int id =
                static_cast<int>(content::read_number(d[static_cast<std::size_t>(side)].text(i)));
            if (phrases.text(id - 1) != shown.text(i))
                return ::testing::AssertionFailure()
                       << "side " << side << " row " << i << " shows \"" << shown.text(i)
                       << "\" beside id " << id;
        }
    }
    // Each answer line must read the left phrase of its left id, a space, then the right phrase of
    // its right id, as "Ляво 2 Дясно 5".
    for (int r = 0; r < s[2].count(); ++r) {
        const int l = static_cast<int>(content::read_number(d[2].text(r)));
        const int rr = static_cast<int>(content::read_number(d[3].text(r)));
        const std::string line =
            kiv.content().Danni[0].text(l - 1) + " " + kiv.content().Danni[1].text(rr - 1);
        if (s[2].text(r) != line)
            return ::testing::AssertionFailure()
                   << "answer line " << r << " does not match its ids";
    }
    return ::testing::AssertionSuccess();
}

void Learner::check() {
    EXPECT_TRUE(invariants_hold(m_kiv));
}

void Learner::pick(int side, int id) {
    const int row = row_of(m_kiv, side, id);
    // When this fails, ASSERT_GE returns from the function, so nothing is selected and no check
    // runs.
    ASSERT_GE(row, 0) << "id " << id << " is not offered on side " << side;
    m_kiv.Slowo[static_cast<std::size_t>(side)].select_by_user(row);
    check();
}

void Learner::pick_line(int row) {
    m_kiv.Slowo[2].select_by_user(row);
    check();
}

void Learner::press(int button) {
    m_kiv.Uprawl[static_cast<std::size_t>(button)].click_by_user();
    check();
}

void Learner::record(int left_id, int right_id) {
    pick(0, left_id);
    pick(1, right_id);
    press(0);
}

} // namespace kiv::testing
