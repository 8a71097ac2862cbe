// Paths as Windows's file functions take them at any length: a record's path
// on a deep share passes MAX_PATH once its name and a temporary name are added.

#include "platform/long_path_win32.h"

#include <gtest/gtest.h>
#include <iterator>
#include <string>

using kiv::platform::long_path;

namespace {

// A folder name of 40 characters, repeated to pass MAX_PATH.
std::wstring deep(int levels) {
    std::wstring path;
    for (int i = 0; i < levels; ++i)
        path += L"\\резултати-на-седми-клас-от-теста-" + std::to_wstring(100000 + i);
    return path;
}

TEST(LongPath, LongPathsTakeTheExtendedFormAndShortOnesStayAsWritten) {
    const std::wstring tail = deep(8) + L"\\2026-12-13T10-00-00Z-Ива-1a2b3c4d.json";
    ASSERT_GT(tail.size(), 300u);
    struct Case {
        std::wstring given;
        std::wstring expected;
    } cases[] = {
        // Short: untouched, forward slashes and all.
        {LR"(C:\Kiv\results\a.json)", LR"(C:\Kiv\results\a.json)"},
        {LR"(\\server\share\7a\a.json)", LR"(\\server\share\7a\a.json)"},
        {L"C:/Kiv/results/a.json", L"C:/Kiv/results/a.json"},
        // Long: made whole, then the drive or the share in its extended form.
        {L"C:" + tail, LR"(\\?\C:)" + tail},
        {LR"(\\server\share)" + tail, LR"(\\?\UNC\server\share)" + tail},
        // The extended form takes no "..", no "." and no "/": they are read first.
        {L"C:" + deep(8) + L"\\..\\.\\x/y.json", LR"(\\?\C:)" + deep(7) + L"\\x\\y.json"},
        // Already extended, or a device: as written.
        {LR"(\\?\C:)" + tail, LR"(\\?\C:)" + tail},
        {LR"(\\?\UNC\server\share)" + tail, LR"(\\?\UNC\server\share)" + tail},
        // A relative path joined to an extended one: its "/" turned, as the
        // extended form would take it as part of a name.
        {LR"(\\?\C:\Kiv\test/vrahove/musala.png)", LR"(\\?\C:\Kiv\test\vrahove\musala.png)"},
        {LR"(\\.\pipe\kiv)", LR"(\\.\pipe\kiv)"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(long_path(cases[i].given), cases[i].expected) << "case " << i;
}

} // namespace
