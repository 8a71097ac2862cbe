// The names the pictures a file carries are written under: whatever name the
// file gives them, a name every system can make, each once in any letter
// case, none reaching out of its folder.

#include "content/files/import_text.h"
#include "content/files/kiv/picture_names.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace kiv::content::files {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes png_bytes(std::uint8_t tag) {
    // The eight-byte PNG signature followed by one tag byte. Equal tags give equal bytes, so
    // pictures can be told apart or matched.
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', tag};
}

TEST(PictureNames, AFileNamePartKeepsOnlyWhatEverySystemTakes) {
    struct Case {
        std::string text;
        // most is the longest part allowed, counted in characters.
        std::size_t most;
        std::string part;
    };
    const std::string long_latin(300, 'a');
    std::string long_cyrillic;
    for (int i = 0; i < 100; ++i)
        long_cyrillic += "ж";
    std::string forty_zh;
    // forty_zh is what the 100-character input must be cut to: 40 characters, though it is 80
    // bytes.
    for (int i = 0; i < 40; ++i)
        forty_zh += "ж";
    for (const Case& c : std::vector<Case>{
             {"flag.png", 40, "flag.png"},
             {"знаме на България", 40, "знаме_на_България"},
             {"a/b\\c", 40, "a_b_c"},
             {"..", 40, ""},
             {"...", 40, ""},
             {".hidden", 40, "hidden"},
             {"-rf", 40, "rf"},
             {"name. ", 40, "name"},
             {"a<b>c:d\"e|f?g*h", 40, "a_b_c_d_e_f_g_h"},
             {"a???b", 40, "a_b"},
             {"\x01tab\there\x7f", 40, "tab_here"},
             {"\xff\xfe"
              "ab\xc3",
              40, "ab"},
             {"\xd0", 40, ""},
             {"caf\xc3\xa9", 40, "caf"},
             {"\xf0\x9f\x87\xa7\xf0\x9f\x87\xac flag", 40, "flag"},
             {"ЁЖ", 40, "Ж"},
             {long_latin, 40, std::string(40, 'a')},
             {long_cyrillic, 40, forty_zh},
             {"abc___", 4, "abc"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(file_name_part(c.text, c.most), c.part);
    }
}

TEST(PictureNames, WindowsDeviceNamesAreKnownInAnyCaseAndExtension) {
    // Device names are known in any case, with any extension, even with a space before the dot,
    // and with one digit after COM and LPT.
    for (const char* device : {"CON", "con.png", "Nul.tar.gz", "aux .bmp", "PRN", "COM1", "com0",
                               "lpt9.gif", "CONIN$", "clock$"})
        EXPECT_TRUE(is_device_name(device)) << device;
    // A longer word, an added character or a two-digit number is not a device.
    for (const char* name :
         {"COM10", "console", "CON_", "con_.png", "nul-2", "lpt", "flag.png", "Конз"})
        EXPECT_FALSE(is_device_name(name)) << name;
}

TEST(PictureNames, TheExtensionComesFromThePicturesBytes) {
    // The extension comes only from the leading bytes. A cut-short signature or an unknown one
    // gives an empty extension.
    EXPECT_EQ(picture_extension(png_bytes(1)), ".png");
    EXPECT_EQ(picture_extension(Bytes{0xFF, 0xD8, 0xFF, 0xE0}), ".jpg");
    EXPECT_EQ(picture_extension(Bytes{'G', 'I', 'F', '8', '9', 'a'}), ".gif");
    EXPECT_EQ(picture_extension(Bytes{'B', 'M', 0, 0}), ".bmp");
    EXPECT_EQ(picture_extension(Bytes{'T', 'P', 'I', 'C'}), "");
    EXPECT_EQ(picture_extension(Bytes{0x89, 'P'}), "");
}

// Pairs carrying pictures under hostile names, colliding names and no name:
// each gets its file, and the pair names it.
TEST(PictureNames, CarriedPicturesGetSafeNamesEachOnceInAnyCase) {
    struct Case {
        std::string carried;  // the name the file gives
        std::string left;     // the pair's phrase
        std::uint8_t bytes;   // pictures with the same tag are the same picture
        std::string expected; // the file in the pictures' folder
    };
    const std::string long_name = std::string(250, 'x') + ".png";
    // The extension always comes from the bytes, so flag.gif becomes flag.png. A name already
    // taken in any letter case gets a numbered suffix. "data:" takes the pair's phrase, and a
    // phrase with nothing usable falls back to a general name. Tag 1 again reuses image.png and
    // adds no file.
    const std::vector<Case> cases{
        {"image.png", "a", 1, "image.png"},
        {"image.png", "b", 2, "image-2.png"},
        {"IMAGE.PNG", "c", 3, "IMAGE-3.png"},
        {"sub/Image.png", "d", 4, "Image-4.png"},
        {"data:", "Италия", 5, "Италия.png"},
        {"data:", "италия", 6, "италия-2.png"},
        {"data:", "???", 7, "картина-7.png"},
        {"../../evil/CON.png", "e", 8, "CON_.png"},
        {"con.tar.png", "f", 9, "con_.tar.png"},
        {"..\\..\\Windows\\nul", "g", 10, "nul_.png"},
        {"flag.gif", "h", 11, "flag.png"},
        {"C:\\Users\\t\\x<y>:z.png", "i", 12, "x_y_z.png"},
        {long_name, "j", 13, std::string(40, 'x') + ".png"},
        {"again.png", "k", 1, "image.png"},
        {"Флаг.png", "l", 14, "Флаг.png"},
        {"флаг.png", "m", 15, "флаг-2.png"},
        {"..", "", 16, "картина-17.png"},
        {"ok.png", "n", 17, "ok.png"},
    };
    AuthoredTest test;
    for (const Case& c : cases) {
        AuthoredPair pair;
        pair.left = c.left;
        pair.right = c.left + "!";
        pair.picture = c.carried;
        pair.carried_picture = std::make_shared<const Bytes>(png_bytes(c.bytes));
        test.pairs.push_back(pair);
    }
    // A picture beside the test carries no bytes, so its path must stay untouched.
    AuthoredPair beside;
    beside.left = "beside";
    beside.picture = "znamena/bulgaria.png";
    test.pairs.push_back(beside);

    // Each carrying pair's picture is rewritten to folder/name and its bytes are released into the
    // returned files.
    const std::vector<PictureFile> files = take_carried_pictures(test, "out-картини");
    std::set<std::string> names;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].carried);
        EXPECT_EQ(test.pairs[i].picture, "out-картини/" + cases[i].expected);
        EXPECT_EQ(test.pairs[i].carried_picture, nullptr);
        names.insert(cases[i].expected);
    }
    EXPECT_EQ(test.pairs.back().picture, "znamena/bulgaria.png");
    // Each distinct picture once, in pair order, under names unique in any
    // case that hold no folder and no device.
    ASSERT_EQ(files.size(), names.size());
    std::set<std::string> lower;
    for (const PictureFile& file : files) {
        SCOPED_TRACE(file.name);
        EXPECT_TRUE(names.count(file.name));
        EXPECT_TRUE(lower.insert(lower_case(file.name)).second);
        EXPECT_EQ(file.name.find_first_of("/\\:"), std::string::npos);
        EXPECT_FALSE(is_device_name(file.name));
        EXPECT_LE(file.name.size(), 100u);
        ASSERT_NE(file.bytes, nullptr);
    }
    EXPECT_EQ(files[0].name, "image.png");
    EXPECT_EQ(*files[0].bytes, png_bytes(1));
    EXPECT_EQ(files[1].name, "image-2.png");
    EXPECT_EQ(*files[1].bytes, png_bytes(2));
}

TEST(PictureNames, ThePicturesFolderIsNamedAfterOut) {
    // The result is the file-name part of out plus a suffix. An empty part leaves only the suffix,
    // and a long one is cut to 40 characters first.
    EXPECT_EQ(picture_folder_name("znamena"), "znamena-картини");
    EXPECT_EQ(picture_folder_name("Знамена 7 клас"), "Знамена_7_клас-картини");
    EXPECT_EQ(picture_folder_name("..."), "картини");
    EXPECT_EQ(picture_folder_name(std::string(200, 'q')), std::string(40, 'q') + "-картини");
}

} // namespace
} // namespace kiv::content::files
