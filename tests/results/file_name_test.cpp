// Record file names that Windows, ext4 and a network share all take.

#include "results/file_name.h"

#include <gtest/gtest.h>

namespace {

using kiv::results::safe_name_part;

TEST(RecordFileName, LearnerNamesMadeSafe) {
    struct Case {
        std::string name;
        std::string part;
    };
    const Case cases[] = {
        {"Мария Петрова", "Мария_Петрова"},
        {"a<b>c:d\"e/f\\g|h?i*j", "a_b_c_d_e_f_g_h_i_j"},
        {"tab\there\nnew", "tab_here_new"},
        {"Иван...", "Иван"},
        {"Иван. . ", "Иван._._"},
        {"", "_"},
        {"...", "_"},
        {"CON", "_CON"},
        {"con.txt", "_con.txt"},
        {"Nul", "_Nul"},
        {"COM1", "_COM1"},
        {"lpt9", "_lpt9"},
        {"COM\xC2\xB9", "_COM\xC2\xB9"},
        {"CONSOLE", "CONSOLE"},
        {"COM10", "COM10"},
        {"bad\xff\xfeutf8", "bad__utf8"},
        {"\xC0\xAF", "__"},     // an overlong '/'
        {"c1\xC2\x85", "c1__"}, // U+0085, a C1 control
        {"=HYPERLINK(\"x\")", "=HYPERLINK(_x_)"},
        {"<script>", "_script_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(safe_name_part(c.name), c.part) << c.name;
}

TEST(RecordFileName, LongNamesAreCutOnACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 100; ++i)
        name += "Щ"; // two bytes each
    name += "x";
    const std::string part = safe_name_part(name);
    EXPECT_LE(part.size(), kiv::results::name_part_bytes);
    EXPECT_EQ(part.size() % 2, 0u);
    EXPECT_EQ(part.substr(0, 4), "ЩЩ");
}

TEST(RecordFileName, TimeLearnerAndShortId) {
    const auto ended = std::chrono::sys_days{std::chrono::year{2026} / 12 / 13} +
                       std::chrono::hours{8} + std::chrono::minutes{5} + std::chrono::seconds{9} +
                       std::chrono::milliseconds{999};
    EXPECT_EQ(kiv::results::record_file_name(ended, "Ана Иванова", "0f8fad5b-d9cb-469f"),
              "20261213T080509Z-Ана_Иванова-0f8fad5b.json");
}

} // namespace
