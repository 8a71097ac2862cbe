#include "toolkit/collation.h"
#include "toolkit/list_box.h"

#include <gtest/gtest.h>

using kiv::toolkit::collate;

class Collation : public ::testing::Test {
protected:
    void SetUp() override { kiv::toolkit::set_collation_locale("bg"); }
    void TearDown() override { kiv::toolkit::set_collation_locale(""); }
};

TEST_F(Collation, BulgarianAlphabeticalOrderIgnoringCase) {
    EXPECT_LT(collate("Април", "Май"), 0);
    EXPECT_LT(collate("Ю", "Я"), 0);
    EXPECT_LT(collate("Ъ", "Ь"), 0);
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
