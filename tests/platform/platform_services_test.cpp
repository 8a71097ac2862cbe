// Randomness, hashing and the data folder: what records rely on the system for.

#include "platform/data_folder.h"
#include "platform/random.h"
#include "platform/sha256.h"
#include "platform/windows_1251.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <utility>

namespace {

TEST(PlatformServices, UuidsAreVersionFourLowerCaseAndDoNotRepeat) {
    // The third group must start with 4 and the fourth with 8, 9, a or b; an upper-case hex digit
    // fails the match.
    const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string id = kiv::platform::new_uuid();
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        // All 2000 ids must differ; a repeat stops the test at once, showing the id.
        ASSERT_TRUE(seen.insert(id).second) << "repeated: " << id;
    }
}

TEST(PlatformServices, RandomBytesFillTheWholeSpan) {
    // 4096 bytes left all zero by a short read would show as a long zero run.
    std::vector<std::uint8_t> bytes(4096, 0);
    kiv::platform::random_bytes(bytes);
    int zero_run = 0;
    int longest = 0;
    for (std::uint8_t b : bytes) {
        // The run restarts at each non-zero byte; eight zeros in a row has odds of 256 to the
        // power -8 at each place for random bytes, so it points to an unfilled tail.
        zero_run = b == 0 ? zero_run + 1 : 0;
        longest = std::max(longest, zero_run);
    }
    EXPECT_LT(longest, 8);
}

TEST(PlatformServices, Sha256OfKnownTexts) {
    struct Case {
        std::string bytes;
        const char* hex;
    };
    // Known digests cover empty input, a short text and inputs spanning several 64-byte blocks;
    // the last case holds a NUL and a 0xFF byte and is checked only for length.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string("\0x\xff", 3), nullptr},
    };
    for (const Case& c : cases) {
        const std::string hex = kiv::platform::sha256_hex(c.bytes);
        EXPECT_EQ(hex.size(), 64u);
        if (c.hex) {
            EXPECT_EQ(hex, c.hex) << "input of " << c.bytes.size() << " bytes";
        }
    }
    // Texts differing only in their last byte must hash apart, which shows the leading NUL does
    // not end the input early.
    EXPECT_NE(kiv::platform::sha256_hex(std::string("\0x\xff", 3)),
              kiv::platform::sha256_hex(std::string("\0x\xfe", 3)));
}

#ifndef _WIN32
TEST(PlatformServices, DataFolderFollowsXdgDataHomeAndFallsBackToHome) {
    const char* saved_xdg = std::getenv("XDG_DATA_HOME");
    // The old value is copied because setenv below may invalidate the pointer getenv returned.
    const std::string xdg = saved_xdg ? saved_xdg : "";
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    // An absolute XDG_DATA_HOME is used as given, with kiv appended.
    EXPECT_EQ(kiv::platform::local_data_folder(), std::filesystem::path("/srv/data/kiv"));
    // A relative value is not a base directory: it is ignored.
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    ::setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/x", 1);
    EXPECT_EQ(kiv::platform::local_data_folder(),
              std::filesystem::path(std::getenv("HOME")) / ".local/share/kiv");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(kiv::platform::local_data_folder(),
              std::filesystem::path(std::getenv("HOME")) / ".local/share/kiv");
    // XDG_DATA_HOME is restored only if it was set before; otherwise it stays unset, as the last
    // step left it.
    if (saved_xdg)
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
}
#else
TEST(PlatformServices, DataFolderIsUnderLocalAppData) {
    const std::filesystem::path folder = kiv::platform::local_data_folder();
    // Only the last component and that its parent exists are checked, since the parent depends on
    // the user's profile.
    EXPECT_EQ(folder.filename(), std::filesystem::path(L"Kiv"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.parent_path()));
}
#endif

// The platform's table of code page 1251 (ICU's on Linux, Windows' own under
// Wine) gives the letters and signs a Bulgarian spreadsheet holds.
TEST(PlatformServices, Windows1251ReadsAsTheCyrillicCodePage) {
    using kiv::platform::utf8_from_windows_1251;
    // Each byte is converted on its own: ASCII and the line feed pass through, and the letters and
    // signs above 0x7F each map to the character shown.
    const std::pair<unsigned char, const char*> table[] = {
        {0x41, "A"}, {0xC0, "А"}, {0xDF, "Я"}, {0xE0, "а"},      {0xFF, "я"},  {0xFA, "ъ"},
        {0xFC, "ь"}, {0xA8, "Ё"}, {0xB8, "ё"}, {0xB2, "І"},      {0xB3, "і"},  {0x84, "„"},
        {0x93, "“"}, {0x94, "”"}, {0x96, "–"}, {0x97, "—"},      {0xB9, "№"},  {0xAB, "«"},
        {0xBB, "»"}, {0x85, "…"}, {0x88, "€"}, {0xA0, "\u00A0"}, {0x0A, "\n"},
    };
    for (const auto& [byte, utf8] : table)
        EXPECT_EQ(utf8_from_windows_1251(std::string(1, static_cast<char>(byte))), utf8)
            << static_cast<int>(byte);
    // Every byte but 0x98 is one character; 0x98 is none, wherever it stands.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const auto text = utf8_from_windows_1251(std::string(1, static_cast<char>(b)));
        if (b == 0x98) {
            EXPECT_FALSE(text);
            continue;
        }
        ASSERT_TRUE(text) << b;
        // Every byte from 0x80 up becomes one non-ASCII character, which UTF-8 writes in two or
        // three bytes.
        EXPECT_GE(text->size(), 2u) << b;
        EXPECT_LE(text->size(), 3u) << b;
    }
    // One 0x98 inside a longer text makes the whole conversion fail, not only that character.
    EXPECT_FALSE(utf8_from_windows_1251("\xCC\xF3\x98\xF1"));
    EXPECT_EQ(utf8_from_windows_1251(""), "");
    // Separators and CRLF line ends pass through unchanged among the converted letters.
    EXPECT_EQ(utf8_from_windows_1251("\xD1\xEE\xF4\xE8\xFF;1\r\n"), "София;1\r\n");
}

} // namespace
