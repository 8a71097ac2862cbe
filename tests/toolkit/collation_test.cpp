/*
 * Checks the Bulgarian collation against the alphabet, and checks that sorted list boxes place
 * their entries by it. The fixture sets the locale before each test and resets it after, so later
 * tests do not inherit it. collate and collate_numbers are read as a three-way compare: negative,
 * zero or positive. The later tests compare adding one entry at a time with add_all, and try a
 * list given collate_numbers as its own order.
 */
#include "platform/collation.h"
#include "toolkit/list_box.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using kiv::platform::collate;

class Collation : public ::testing::Test {
protected:
    void SetUp() override { kiv::platform::set_collation_locale("bg"); }
    void TearDown() override { kiv::platform::set_collation_locale(""); }
};

TEST_F(Collation, BulgarianAlphabeticalOrderIgnoringCase) {
    EXPECT_LT(collate("Април", "Май"), 0);
    EXPECT_LT(collate("Ю", "Я"), 0);
    EXPECT_LT(collate("Ъ", "Ь"), 0);
    // Strings equal but for case give zero, not an order.
    EXPECT_EQ(collate("фувруари", "ФУВРУАРИ"), 0);
    EXPECT_LT(collate("Бъдни вечер", "Коледа"), 0);
    EXPECT_LT(collate("01 Май", "04 Февруари "), 0); // digits before letters
}

TEST_F(Collation, SortedListPutsEachEntryAtItsAlphabeticalPlace) {
    kiv::toolkit::ListBox list{"l", true};
    for (const char* t : {"Коледа", "бъдни вечер", "Свети Валентин", "Ден на радиото"})
        list.add(t);
    EXPECT_EQ(list.entries(), (std::vector<std::string>{"бъдни вечер", "Ден на радиото", "Коледа",
                                                        "Свети Валентин"}));
}

// Both lists start alike, with the selection on "коледа" set silently. One then gets the incoming
// entries one add at a time, the other all at once through add_all. The incoming entries repeat
// existing ones in other cases, so equal entries must land on the same side of the selection
// either way.
TEST_F(Collation, FillingAtOnceGivesTheOrderAndSelectionOfAddingOneByOne) {
    const std::vector<std::string> existing = {"Бъдни вечер", "коледа", "Mеждународен"};
    const std::vector<std::string> incoming = {"КОЛЕДА", "ангел",       "Ден", "коледа",
                                               "ябълка", "бъдни вечер", "Z",   "a"};
    kiv::toolkit::ListBox one_by_one{"a", true};
    kiv::toolkit::ListBox at_once{"b", true};
    for (auto* list : {&one_by_one, &at_once}) {
        for (const auto& t : existing)
            list->add(t);
        const auto& e = list->entries();
        list->set_selected(static_cast<int>(std::find(e.begin(), e.end(), "коледа") - e.begin()),
                           kiv::toolkit::Notify::No);
    }
    for (const auto& t : incoming)
        one_by_one.add(t);
    std::vector<int> told;
    // Each insertion is reported with its position, and the entry must already be readable there
    // when the handler runs; positions must arrive in ascending order.
    at_once.inserted.connect([&](int pos) {
        told.push_back(pos);
        EXPECT_FALSE(at_once.text(pos).empty());
    });
    at_once.add_all(incoming);
    EXPECT_EQ(at_once.entries(), one_by_one.entries());
    EXPECT_EQ(at_once.selected(), one_by_one.selected());
    EXPECT_EQ(at_once.text(at_once.selected()), "коледа");
    EXPECT_EQ(told.size(), incoming.size());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
}

// Pairs in the order collate_numbers must give them; the alphabet (collate)
// puts the ones marked so the other way round.
struct NumberOrderCase {
    const char* first;
    const char* second;
    // True when collate alone puts second before first, as it does for "2" and "10".
    bool alphabet_disagrees;
};

TEST_F(Collation, DigitsReadAsNumbersOrderTheNumbersByTheirSize) {
    const NumberOrderCase cases[] = {
        {"1", "2", false},
        {"2", "10", true},
        {"9", "10", true},
        {"10", "100", false},
        {"99", "100", true},
        {"101", "350", false},
        {"2 ябълки", "10 круши", true}, // the number first, the words after it
        {"Глава 9", "глава 12", true},  // case still ignored
        {"глава 12", "Глава 13", false},
        {"ред 2, стих 9", "ред 2, стих 10", true}, // every run of digits
        {"а1б2", "а1б10", true},
        {"Април", "Май", false}, // letters keep the alphabet
        {"350", "Април", false}, // digits before letters
        {"Ю 7", "Я 3", false},   // the letter decides before the number
    };
    // Each pair is tested both ways round, so collate_numbers must give opposite signs and not
    // merely a negative one.
    for (const auto& c : cases) {
        EXPECT_LT(kiv::platform::collate_numbers(c.first, c.second), 0)
            << c.first << " | " << c.second;
        EXPECT_GT(kiv::platform::collate_numbers(c.second, c.first), 0)
            << c.second << " | " << c.first;
        EXPECT_EQ(collate(c.first, c.second) > 0, c.alphabet_disagrees)
            << c.first << " | " << c.second;
    }
    EXPECT_EQ(kiv::platform::collate_numbers("ДЕН 5", "ден 5"), 0);
}

TEST_F(Collation, ListWithAnOrderOfItsOwnKeepsItForEveryAdd) {
    kiv::toolkit::ListBox list{"l", true};
    list.set_order(&kiv::platform::collate_numbers);
    list.add_all({"100", "2", "Глава 10", "1", "глава 9", "10"});
    EXPECT_EQ(list.entries(),
              (std::vector<std::string>{"1", "2", "10", "100", "глава 9", "Глава 10"}));
    // add returns the position it inserted at. After 1, 2 and 10, "11" comes before "100", so 3.
    // "Глава 2" follows the five numbers and precedes "глава 9", so 5.
    EXPECT_EQ(list.add("11"), 3);
    EXPECT_EQ(list.add("Глава 2"), 5);
}
