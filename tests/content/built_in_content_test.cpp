/*
 * Pins the built-in content from built_in_content() byte for byte: the two 25-entry phrase lists
 * in Danni[0] and Danni[1], the six-entry list in Danni[3], the explanation lists in Otgowor and
 * the text in Ukazanie. The phrases are compared exactly, with trailing spaces, because other code
 * relies on this text as it stands. The Danni[3] entries are read back through read_number, so
 * that parser is tested here too. So is to_int16, which turns such numbers into 16-bit values.
 */
#include "content/content.h"
#include "content/numbers.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using kiv::content::built_in_content;

namespace {
// Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte Cyrillic letter
// counts once: "Това" is 8 bytes but 4 code points.
std::size_t code_points(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}
} // namespace

TEST(BuiltInContent, PhrasesAreExactToTheCharacter) {
    const auto& c = built_in_content();
    // These asserts stop the test before the loops below index all 25 entries; on a shorter list,
    // text() gives "" and left.back() on it would be undefined.
    ASSERT_EQ(c.Danni[0].count(), 25);
    ASSERT_EQ(c.Danni[1].count(), 25);
    struct Case {
        int id;
        const char* left;
        const char* right;
    };
    // Trailing spaces, the Latin M of item 13 and the quotes of item 1 matter.
    const Case cases[] = {
        {1, "11 Януари", "Международен ден на думата \"Благодаря\"  "},
        {2, "04 Февруари ", "Международен ден за борба с рака "},
        {3, "13 фувруари", "Международен ден на радиото"},
        {6, "08 Март ", "Международен ден на жената"},
        {7, "14 Март ", "Международен ден на числото Пи "},
        {13, "12 Април ", "\x4D\xD0\xB5ждународен ден на авиацията и космонавтиката"},
        {16, "01 Май", "Международен ден на труда"},
        {17, "07 Май", "Ден на радиото и телевизията "},
        {18, "08 Май ", "Международен ден на Червения кръст и Червения полумесец"},
        {24, "24 Декември ", "Бъдни вечер"},
        {25, "25 Декември ", "Коледа"},
    };
    // The ids are 1-based and text() is 0-based, so id 13 reads index 12.
    for (const auto& k : cases) {
        EXPECT_EQ(c.Danni[0].text(k.id - 1), k.left) << "left " << k.id;
        EXPECT_EQ(c.Danni[1].text(k.id - 1), k.right) << "right " << k.id;
    }
    // Which phrases end in a space, exactly.
    for (int id = 1; id <= 25; ++id) {
        const std::string& left = c.Danni[0].text(id - 1);
        // Only ids 1, 3, 16 and 17 lack a trailing space on the left. The next check makes sure no
        // left phrase ends in two spaces.
        const bool no_space = id == 1 || id == 3 || id == 16 || id == 17;
        EXPECT_EQ(left.back() == ' ', !no_space) << "left " << id;
        EXPECT_NE(left.substr(left.size() - 2), "  ") << "left " << id;
        const std::string& right = c.Danni[1].text(id - 1);
        // Item 1 ends in two spaces, which passes here because only the last character is checked;
        // its exact text is pinned above.
        const bool space = id == 1 || id == 2 || id == 7 || id == 8 || id == 9 || id == 17;
        EXPECT_EQ(right.back() == ' ', space) << "right " << id;
    }
}

TEST(BuiltInContent, ReadingPastTheEndGivesEmptyText) {
    const auto& c = built_in_content();
    // Indexes at or past the count, and negative ones, give an empty string instead of failing;
    // Danni[2] holds no entries at all.
    EXPECT_EQ(c.Danni[0].text(25), "");
    EXPECT_EQ(c.Danni[0].text(49), "");
    EXPECT_EQ(c.Danni[0].text(-1), "");
    EXPECT_EQ(c.Danni[2].count(), 0);
}

TEST(BuiltInContent, SettingsListGivesTitleAndLayout) {
    const auto& s = built_in_content().Danni[3];
    ASSERT_EQ(s.count(), 6);
    const std::string title = s.text(0);
    const std::string suffix = " Kiv по История Международни празници";
    // Guards the substr calls below, which need the title to be longer than the suffix. The title
    // must be the address followed by exactly this suffix.
    ASSERT_GT(title.size(), suffix.size());
    EXPECT_EQ(title.substr(title.size() - suffix.size()), suffix);
    EXPECT_EQ(title.substr(0, title.size() - suffix.size()), built_in_content().address);
    using kiv::content::read_number;
    // Entries 1 to 5 are text that read_number must turn into these values.
    EXPECT_EQ(read_number(s.text(1)), 11250);
    EXPECT_EQ(read_number(s.text(2)), 120);
    EXPECT_EQ(read_number(s.text(3)), 3135);
    EXPECT_EQ(read_number(s.text(4)), 3360);
    EXPECT_EQ(read_number(s.text(5)), 7175);
}

TEST(BuiltInContent, ExplanationFlagsAndLines) {
    const auto& c = built_in_content();
    // Otgowor[0] is a header followed by 41 entries of "0".
    ASSERT_EQ(c.Otgowor[0].count(), 42);
    EXPECT_EQ(c.Otgowor[0].text(0), "Ima li obqsneniq");
    for (int k = 1; k < 42; ++k)
        EXPECT_EQ(c.Otgowor[0].text(k), "0");
    // Otgowor[1] to Otgowor[30] each hold a header "Otgowor k" and 19 copies of k, except that the
    // last line of list 6 is "5".
    for (int k = 1; k <= 30; ++k) {
        const auto& lines = c.Otgowor[static_cast<std::size_t>(k)];
        ASSERT_EQ(lines.count(), 20) << k;
        EXPECT_EQ(lines.text(0), "Otgowor " + std::to_string(k));
        for (int i = 1; i < 19; ++i)
            EXPECT_EQ(lines.text(i), std::to_string(k));
        EXPECT_EQ(lines.text(19), k == 6 ? "5" : std::to_string(k)) << k;
    }
}

TEST(BuiltInContent, InstructionTextHasSevenCrLfLines) {
    const std::string& text = built_in_content().Ukazanie;
    // This counts code points, not bytes, because the text is mostly two-byte Cyrillic.
    EXPECT_EQ(code_points(text), 376u);
    std::vector<std::string> split;
    std::string rest = text;
    // Each pass cuts one line and its CR LF. Text left over without a CR LF fails the assert, so
    // the text must also end in CR LF.
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        split.push_back(rest.substr(0, end));
        rest.erase(0, end + 2);
    }
    ASSERT_EQ(split.size(), 7u);
    EXPECT_EQ(split[0], "Това е релационен тест.");
    EXPECT_EQ(split[1].back(), ' ');
    EXPECT_EQ(split[3].back(), ' ');
    EXPECT_EQ(split[5].back(), ' ');
    EXPECT_EQ(split[6],
              "брой верни комбинации. Липсата на комбинация се отчита като грешен отговор");
    // CR and LF are counted separately, so a bare CR or LF inside a line would push a count past
    // 7.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 7);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
}

TEST(NumericReading, LeadingDecimalNumberOrZero) {
    struct Case {
        const char* text;
        double value;
    };
    // Leading whitespace is skipped, and a sign counts only when a digit or point follows it at
    // once. Reading stops at the first character that cannot continue the number, and text with no
    // number gives 0: "1.2.3" gives 1.2, while "- 3" and "Otgowor 7" give 0.
    const Case cases[] = {
        {"11250", 11250}, {"0", 0},         {"", 0},        {"abc", 0},  {"  42x", 42},
        {"-3", -3},       {"+7", 7},        {"12.5", 12.5}, {".5", 0.5}, {"1.2.3", 1.2},
        {"- 3", 0},       {"Otgowor 7", 0}, {"25 ", 25},    {"\t9", 9},  {"007", 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(kiv::content::read_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumericReading, SixteenBitConversionRoundsHalfToEvenAndSaturates) {
    using kiv::content::to_int16;
    // Halves round to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), and values
    // outside the 16-bit range clamp to 32767 or -32768.
    EXPECT_EQ(to_int16(2.5), 2);
    EXPECT_EQ(to_int16(3.5), 4);
    EXPECT_EQ(to_int16(-2.5), -2);
    EXPECT_EQ(to_int16(32767), 32767);
    EXPECT_EQ(to_int16(99999), 32767);
    EXPECT_EQ(to_int16(-99999), -32768);
}
