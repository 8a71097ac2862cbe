// kiv.exe on teachers' test files, under Wine: a sample with pictures opened
// through the program's own start (the picture decoded by the Windows Imaging
// Component and shown in the picture area), and kiv.exe itself run on a
// sample, on a bad file (exit status 1 and the message box's text) and with
// --check (its output through a pipe). Prints "N passed, M failed".
//
//   kiv_files_e2e KIV_EXE EXAMPLES_FOLDER [LINKS_FOLDER]
//
// LINKS_FOLDER holds links planted from the Linux side (see
// links_out_of_the_folder).
#include "app/common/start_plan.h"
#include "app/win32/program.h"
#include "base/twips.h"
#include "frontends/win32/wic_picture_decoder.h"
#include "platform/utf16.h"
#include "run/pictures_window.h"
#include "support/large_png.h"
#include "support/picture_content.h"
#include "support/scratch_folder.h"
#include "support/tally.h"
#include "toolkit/picture_fit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>
#include <windows.h>

// After <windows.h>, which it needs.
#include <shellapi.h>

using kiv::platform::narrow;
using kiv::platform::widen;

namespace {

kiv::test_support::Tally tally;

void check(bool ok, const std::string& what) {
    tally.check(ok, what);
}

void pump() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::string text_of(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return kiv::platform::narrow(text);
}

// --- In this process: pictures a file carries, decoded by WIC ---

void carried_pictures(const std::filesystem::path& examples) {
    const kiv::toolkit::win32::WicPictureDecoder decoder;
    const kiv::app::StartPlan twin = kiv::app::plan_start(
        {kiv::content::files::path_to_utf8(examples / "znamena.kiv")}, decoder);
    check(twin.content.has_value(), "the flags test with pictures beside it loads: " + twin.err);
    for (const char* name : {"znamena.moodle.xml", "znamena.qti.zip"}) {
        const kiv::app::StartPlan plan =
            kiv::app::plan_start({kiv::content::files::path_to_utf8(examples / name)}, decoder);
        check(plan.content && plan.err.empty(), std::string(name) + " loads: " + plan.err);
        if (!plan.content || !twin.content)
            continue;
        bool same = true;
        for (std::size_t k = 1; k <= 4; ++k) {
            const auto& mine = plan.content->Graphika[k].picture;
            const auto& theirs = twin.content->Graphika[k].picture;
            same = same && mine && theirs && mine->width == theirs->width &&
                   mine->height == theirs->height && mine->pixels == theirs->pixels;
        }
        check(same, std::string(name) + ": its four flags are the pixels of the files beside "
                                        "znamena.kiv");
    }
}

bool on_screen(HWND window);

// --- In this process: the program's own start on the sample with pictures ---

void picture_of_the_sample(const std::filesystem::path& examples) {
    const kiv::toolkit::win32::WicPictureDecoder decoder;
    const std::string path =
        kiv::content::files::path_to_utf8(examples / "vrahove-na-balgariya.kiv");
    kiv::app::StartPlan plan = kiv::app::plan_start({path}, decoder);
    check(plan.run && plan.content && plan.err.empty(),
          "the sample with pictures loads: " + plan.err);
    if (!plan.content)
        return;
    kiv::app::Program program(*plan.content);
    pump();
    const HWND main_window = static_cast<HWND>(program.main_view().native_handle());
    check(text_of(main_window).ends_with("Върхове на България"), "title: " + text_of(main_window));

    const auto left = static_cast<HWND>(program.native_control(program.kiv(), "Slowo(0)"));
    const auto area = static_cast<HWND>(program.native_control(program.kiv(), "Grafika(0)"));
    check(left && area, "left list and picture area");
    if (!left || !area)
        return;
    check(SendMessageW(left, LB_GETCOUNT, 0, 0) == 5, "five peaks on the left");
    const auto row = SendMessageW(left, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(L"Мусала"));
    check(row >= 0, "\"Мусала\" on the left");
    SendMessageW(left, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(GetParent(left), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(left), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(left));
    pump();
    check(program.kiv().Current_Item == 1, "\"Мусала\" chosen");

    const auto& picture = plan.content->Graphika[1].picture;
    check(picture && picture->width > 8 && picture->height > 8, "WIC decoded musala.png");
    if (!picture)
        return;
    RedrawWindow(main_window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // A teacher's picture, 120 × 90, is a little larger than the area: all
    // of it shows, scaled down and centred, every shown pixel close to the
    // picture's own at the same place (the sample is made of plain areas;
    // only where two meet does averaging mix them).
    RECT inside{};
    GetClientRect(area, &inside);
    const kiv::base::Rect place =
        kiv::toolkit::picture_place(kiv::toolkit::PictureFit::Shrink, picture->width,
                                    picture->height, inside.right, inside.bottom);
    check(place.width < picture->width && place.width > picture->width / 2,
          "the sample's picture is scaled down to " + std::to_string(place.width) + " x " +
              std::to_string(place.height));
    const HDC dc = GetDC(area);
    int close = 0;
    int compared = 0;
    for (int y = 0; y < place.height; y += 3)
        for (int x = 0; x < place.width; x += 3) {
            const COLORREF shown = GetPixel(dc, place.left + x, place.top + y);
            const std::uint32_t p = picture->pixels[static_cast<std::size_t>(
                (y * picture->height / place.height) * picture->width +
                x * picture->width / place.width)];
            const int d = std::abs(GetRValue(shown) - static_cast<int>((p >> 16) & 0xff)) +
                          std::abs(GetGValue(shown) - static_cast<int>((p >> 8) & 0xff)) +
                          std::abs(GetBValue(shown) - static_cast<int>(p & 0xff));
            close += d <= 24 ? 1 : 0;
            ++compared;
        }
    ReleaseDC(area, dc);
    char note[96];
    std::snprintf(note, sizeof note, " (%d of %d pixels close)", close, compared);
    check(compared > 500 && close * 10 >= compared * 9,
          std::string("the picture area shows the whole decoded picture") + note);
}

// --- A teacher's picture far larger than the area and the screen ----------

constexpr int fitted_width = kiv::test_support::quarter_red_width;
constexpr int fitted_height = kiv::test_support::quarter_red_height;
using kiv::test_support::put_file;
using kiv::test_support::quarter_red;

bool is_red(COLORREF c) {
    return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60;
}
bool is_blue(COLORREF c) {
    return GetBValue(c) > 200 && GetRValue(c) < 60 && GetGValue(c) < 60;
}

// What a picture box shows, read from its window as the screen has it: all
// of the picture, centred, a row through its middle a quarter red.
void check_fitted(HWND box, const std::string& which) {
    RECT inside{};
    GetClientRect(box, &inside);
    const kiv::base::Rect place = kiv::toolkit::picture_place(
        kiv::toolkit::PictureFit::Shrink, fitted_width, fitted_height, inside.right, inside.bottom);
    const HDC dc = GetDC(box);
    int red = 0;
    int blue = 0;
    const int y = place.top + place.height / 2;
    for (int x = place.left; x < place.left + place.width; ++x) {
        red += is_red(GetPixel(dc, x, y)) ? 1 : 0;
        blue += is_blue(GetPixel(dc, x, y)) ? 1 : 0;
    }
    const int right = place.left + place.width - 1;
    const int bottom = place.top + place.height - 1;
    const bool corners =
        is_red(GetPixel(dc, place.left, place.top)) && is_red(GetPixel(dc, place.left, bottom)) &&
        is_blue(GetPixel(dc, right, place.top)) && is_blue(GetPixel(dc, right, bottom));
    const bool margin = place.top == 0 || (!is_red(GetPixel(dc, place.left + 1, place.top - 1)) &&
                                           !is_blue(GetPixel(dc, right - 1, place.top - 1)));
    ReleaseDC(box, dc);
    char note[128];
    std::snprintf(note, sizeof note, ": %d red and %d blue of %d, in %ld x %ld", red, blue,
                  place.width, inside.right, inside.bottom);
    check(place.width < fitted_width && std::abs(red - place.width / 4) <= 1 &&
              std::abs(blue - place.width * 3 / 4) <= 1,
          which + " shows the whole picture, a quarter red" + note);
    check(corners && margin, which + ": the picture's four corners, centred in the box");
}

void fitted_picture_in_area_and_view() {
    kiv::content::TestContent content = kiv::content::built_in_content();
    content.fit_pictures = true;
    constexpr int item = 3;
    std::vector<std::string> flags = content.Spis_graf.entries();
    flags[item] = "1";
    content.Spis_graf = kiv::content::TextList(std::move(flags));
    content.Graphika[item].picture = quarter_red();
    content.Graphika[item].width = kiv::base::pixels_to_twips(fitted_width);
    content.Graphika[item].height = kiv::base::pixels_to_twips(fitted_height);
    kiv::app::Program program(content);
    pump();
    auto& kiv = program.kiv();
    const auto left = static_cast<HWND>(program.native_control(kiv, "Slowo(0)"));
    const auto area = static_cast<HWND>(program.native_control(kiv, "Grafika(0)"));
    if (!left || !area) {
        check(false, "left list and picture area of the fitted test");
        return;
    }
    int row = -1;
    for (int r = 0; r < kiv.dum_N[0].count(); ++r)
        if (kiv.dum_N[0].text(r) == std::to_string(item))
            row = r;
    SendMessageW(left, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(GetParent(left), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(left), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(left));
    pump();
    check(kiv.Current_Item == item, "the item with the large picture chosen");
    check_fitted(area, "the picture area");

    // A click as the mouse gives it: the enlarged view, within the screen.
    SendMessageW(GetParent(area), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(area), STN_CLICKED),
                 reinterpret_cast<LPARAM>(area));
    pump();
    const kiv::run::Kiv_Graphika* pictures = kiv.pictures_window();
    check(pictures && pictures->shown(), "a click on the area opens the enlarged view");
    if (!pictures)
        return;
    const auto slot = static_cast<HWND>(program.native_control(*pictures, "Graphika(0)"));
    const HWND view = slot ? GetAncestor(slot, GA_ROOT) : nullptr;
    check(view && on_screen(view), "the enlarged view lies within the screen's work area");
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT box{};
    if (slot)
        GetClientRect(slot, &box);
    check(box.right > (work.right - work.left) / 2,
          "the enlarged view takes much of the screen: " + std::to_string(box.right) + " of " +
              std::to_string(work.right - work.left));
    if (slot) {
        RedrawWindow(view, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        check_fitted(slot, "the enlarged view");
    }
}

// A teacher's file may end its instruction lines with LF alone; the
// explanation box must still show them as lines.
void instruction_with_lf_line_ends() {
    kiv::content::TestContent content = kiv::content::built_in_content();
    content.Ukazanie = "Първи ред\nВтори ред\nТрети ред\n";
    kiv::app::Program program(content);
    pump();
    const auto box = static_cast<HWND>(program.native_control(program.kiv(), "Prowerka(0)"));
    check(box != nullptr, "explanation box");
    if (!box)
        return;
    const auto lines = SendMessageW(box, EM_GETLINECOUNT, 0, 0);
    check(lines == 4, "LF-ended instruction shown on its own lines: " + std::to_string(lines));
    check(program.kiv().Prowerka[0].text() == content.Ukazanie,
          "the model keeps the instruction as written");
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// --- kiv.exe as its own process ------------------------------------------

struct Ran {
    DWORD exit_code = 0xffffffff;
    std::string out;
    std::string err;
    std::string box_title;
    std::string box_text;
    // The box and its OK button lay inside the screen's work area.
    bool box_on_screen = false;
    std::string window_title;
};

struct Found {
    DWORD pid;
    HWND window = nullptr;
    bool dialog = false;
};

BOOL CALLBACK find_window(HWND hwnd, LPARAM data) {
    auto* f = reinterpret_cast<Found*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != f->pid || !IsWindowVisible(hwnd))
        return TRUE;
    wchar_t cls[64]{};
    GetClassNameW(hwnd, cls, 64);
    const bool dialog = std::wstring(cls) == L"#32770";
    if (dialog != f->dialog)
        return TRUE;
    f->window = hwnd;
    return FALSE;
}

HWND window_of(DWORD pid, bool dialog) {
    Found f{pid, nullptr, dialog};
    EnumWindows(find_window, reinterpret_cast<LPARAM>(&f));
    return f.window;
}

std::string read_all(HANDLE h) {
    std::string s;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0)
        s.append(buffer, got);
    return s;
}

// Whether a window lies wholly inside the work area of its monitor.
bool on_screen(HWND window) {
    RECT r{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (window == nullptr || !GetWindowRect(window, &r) ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return false;
    const RECT& work = monitor.rcWork;
    return r.left >= work.left && r.top >= work.top && r.right <= work.right &&
           r.bottom <= work.bottom && r.right > r.left && r.bottom > r.top;
}

// Runs kiv.exe with the arguments, its standard output and error in pipes.
// A message box it shows is read and answered; a main window it opens is
// read and closed.
Ran run_kiv(const std::wstring& exe, const std::vector<std::wstring>& args) {
    std::wstring line = L"\"" + exe + L"\"";
    for (const auto& a : args)
        line += L" \"" + a + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out_read = nullptr, out_write = nullptr, err_read = nullptr, err_write = nullptr;
    CreatePipe(&out_read, &out_write, &inherit, 1 << 16);
    CreatePipe(&err_read, &err_write, &inherit, 1 << 16);
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = out_write;
    si.hStdError = err_write;
    PROCESS_INFORMATION pi{};
    Ran ran;
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                        &pi)) {
        CloseHandle(out_write);
        CloseHandle(err_write);
        CloseHandle(out_read);
        CloseHandle(err_read);
        return ran;
    }
    CloseHandle(out_write);
    CloseHandle(err_write);
    // Up to 60 s for a box, a main window or the end.
    for (int i = 0; i < 600; ++i) {
        if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0)
            break;
        if (const HWND box = window_of(pi.dwProcessId, true); box && ran.box_title.empty()) {
            Sleep(200);
            ran.box_title = text_of(box);
            // A message box's text is its static control with id 0xFFFF.
            wchar_t text[8192]{};
            GetDlgItemTextW(box, 0xFFFF, text, 8192);
            ran.box_text = kiv::platform::narrow(text);
            std::erase(ran.box_text, '\r');
            ran.box_on_screen = on_screen(box) && on_screen(GetDlgItem(box, IDOK));
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        } else if (const HWND shown = window_of(pi.dwProcessId, false);
                   shown && ran.window_title.empty()) {
            Sleep(500);
            ran.window_title = text_of(shown);
            PostMessageW(shown, WM_CLOSE, 0, 0);
        }
    }
    if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 99);
    GetExitCodeProcess(pi.hProcess, &ran.exit_code);
    ran.out = read_all(out_read);
    ran.err = read_all(err_read);
    CloseHandle(out_read);
    CloseHandle(err_read);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ran;
}

// Windows finds БЪЛГАРИЯ.PNG by any case of its name, Linux does not: kiv.exe
// refuses the name in other case as the Linux program does, and says the
// file's name. A CSV of old Excel, in code page 1251, is read through
// MultiByteToWideChar and --check says so.
void pictures_in_other_case_and_a_1251_csv(const std::wstring& exe,
                                           const std::filesystem::path& examples,
                                           const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / L"Знамена");
    std::filesystem::copy_file(examples / "vrahove" / "musala.png",
                               folder / L"Знамена" / L"БЪЛГАРИЯ.PNG",
                               std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path test = folder / L"знаме.kiv";
    const std::string pair = "title = \"Т\"\n[[pair]]\nleft = \"а\"\nright = \"б\"\npicture = ";
    put_file(test, pair + "\"знамена/българия.png\"\n");
    Ran ran = run_kiv(exe, {L"--check", test.wstring()});
    check(ran.exit_code == 1, "kiv.exe --check on a picture named in other case: status 1");
    check(ran.err.find(":5:11: Картината „знамена/българия.png“ е записана в теста с други "
                       "главни и малки букви: файлът се казва „Знамена/БЪЛГАРИЯ.PNG“.") !=
              std::string::npos,
          "the error says the name the file has: " + ran.err);
    put_file(test, pair + "\"Знамена\\\\БЪЛГАРИЯ.PNG\"\n");
    ran = run_kiv(exe, {L"--check", test.wstring()});
    check(ran.exit_code == 0 && ran.out.find("картини: 1\n") != std::string::npos,
          "the name as the file has it opens: " + ran.out + ran.err);

    const std::filesystem::path csv = folder / L"върхове.csv";
    // ляво;дясно / Мусала;Рила / Вихрен;Пирин, in code page 1251.
    put_file(csv, "\xEB\xFF\xE2\xEE;\xE4\xFF\xF1\xED\xEE\r\n"
                  "\xCC\xF3\xF1\xE0\xEB\xE0;\xD0\xE8\xEB\xE0\r\n"
                  "\xC2\xE8\xF5\xF0\xE5\xED;\xCF\xE8\xF0\xE8\xED\r\n");
    ran = run_kiv(exe, {L"--check", csv.wstring()});
    check(ran.exit_code == 0 && ran.out.find(": наред: 2 двойки") != std::string::npos,
          "kiv.exe reads a CSV in Windows-1251: " + ran.out + ran.err);
    check(ran.out.find(":1:1: Внимание: Файлът не е в UTF-8 и е прочетен като кирилица в "
                       "кодировка Windows-1251") != std::string::npos,
          "--check says the CSV was read as Windows-1251: " + ran.out);
}

void kiv_exe_on_files(const std::wstring& exe, const std::filesystem::path& examples) {
    // A folder and a file name with Cyrillic letters and spaces, as a
    // double-click hands them over.
    wchar_t temp[MAX_PATH]{};
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path folder = std::filesystem::path(temp) / L"моите тестове";
    std::filesystem::create_directories(folder);
    const std::filesystem::path good = folder / L"столици на Европа.kiv";
    std::filesystem::copy_file(examples / "capitals.kiv", good,
                               std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path bad = folder / L"две еднакви.kiv";
    put_file(bad, "title = \"Т\"\ninstruction = \"и\"\n[[pair]]\nleft = \"а\"\nright = \"б\"\n"
                  "[[pair]]\nleft = \"а\"\nright = \"в\"\n");
    const std::string bad_utf8 = kiv::content::files::path_to_utf8(bad);

    Ran ran = run_kiv(exe, {good.wstring()});
    check(ran.exit_code == 0, "kiv.exe FILE ends with status 0 when closed");
    check(ran.window_title.ends_with("European capitals"),
          "kiv.exe FILE shows the test: " + ran.window_title);
    check(ran.box_text.empty(), "no message box on a good file");

    ran = run_kiv(exe, {bad.wstring()});
    check(ran.exit_code == 1, "kiv.exe on a bad file: status 1");
    check(ran.box_title == "Kiv", "message box titled Kiv: " + ran.box_title);
    check(ran.box_text.starts_with(bad_utf8 + ":") &&
              ran.box_text.find(":6:1: Лявата фраза „а“ се повтаря") != std::string::npos,
          "message box names the file and the phrase: " + ran.box_text);
    check(!ran.err.empty() && trimmed(ran.err) == trimmed(ran.box_text),
          "standard error has the same text: " + ran.err);
    check(ran.window_title.empty(), "no main window on a bad file");
    check(ran.box_on_screen, "the error box and its OK button are on the screen");

    // Two hundred errors: the box still fits the screen, its text scrolls.
    // (Their 30 KB on standard error stay below the pipe's 64 KB, which is
    // read only once kiv.exe has ended.)
    const std::filesystem::path many = folder / L"много грешки.toml";
    std::string many_errors = "title = \"Т\"\ninstruction = \"и\"\n";
    for (int k = 0; k < 100; ++k)
        many_errors += "[[pair]]\nleft = \"\"\nright = \"д" + std::to_string(k) + "\"\n";
    put_file(many, many_errors);
    ran = run_kiv(exe, {many.wstring()});
    check(ran.exit_code == 1 && ran.box_title == "Kiv", "kiv.exe on a file of 200 errors: a box");
    check(ran.box_on_screen, "a box of hundreds of errors and its OK button are on the screen");
    check(ran.box_text.find(":4:8: Лявата фраза на двойка №1 е празна.") != std::string::npos,
          "the long box begins with the first error: " + ran.box_text.substr(0, 200));

    ran = run_kiv(exe, {L"--check", (examples / "vrahove-na-balgariya.kiv").wstring()});
    check(ran.exit_code == 0, "kiv.exe --check on a sample: status 0");
    check(ran.out.find(": наред: 5 двойки, фрази без двойка: 0 вляво и 1 вдясно, обяснения: 5, "
                       "картини: 5\n") != std::string::npos,
          "--check prints the summary in UTF-8: " + ran.out);
    check(ran.box_text.empty() && ran.window_title.empty(), "--check opens no window");

    // A Moodle XML file goes through XmlLite, loaded from xmllite.dll.
    ran = run_kiv(exe, {L"--check", (examples / "chasti-na-rechta.moodle.xml").wstring()});
    check(ran.exit_code == 0, "kiv.exe --check on the Moodle XML sample: status 0: " + ran.err);
    check(ran.out.find(": наред: 6 двойки, фрази без двойка: 0 вляво и 1 вдясно, обяснения: 0, "
                       "картини: 0\n") != std::string::npos,
          "--check counts the Moodle XML sample's pairs: " + ran.out);

    // Pictures carried inside the file: embedded in Moodle XML, and in a QTI
    // package read through the ZIP reader linked into kiv.exe.
    for (const char* name : {"znamena.moodle.xml", "znamena.qti.zip"}) {
        ran = run_kiv(exe, {L"--check", (examples / name).wstring()});
        check(ran.exit_code == 0 &&
                  ran.out.find(": наред: 4 двойки, фрази без двойка: 0 вляво и 1 вдясно, "
                               "обяснения: 0, картини: 4\n") != std::string::npos,
              std::string("kiv.exe --check on ") + name + ": " + ran.out + ran.err);
    }
    // Converted, the package's pictures come out beside OUT, and OUT opens
    // with all four.
    const std::filesystem::path converted = folder / L"знамена от пакета.kiv";
    ran =
        run_kiv(exe, {L"--convert", (examples / "znamena.qti.zip").wstring(), converted.wstring()});
    const std::filesystem::path pictures = folder / L"знамена_от_пакета-картини";
    std::size_t written = 0;
    std::error_code ignored_error;
    for (const auto& entry : std::filesystem::directory_iterator(
             pictures, std::filesystem::directory_options::none, ignored_error))
        written += entry.is_regular_file() ? 1 : 0;
    check(ran.exit_code == 0 && written == 4,
          "kiv.exe --convert writes the package's 4 pictures beside OUT: " + ran.out + ran.err);
    ran = run_kiv(exe, {L"--check", converted.wstring()});
    check(ran.exit_code == 0 &&
              ran.out.find(": наред: 4 двойки, фрази без двойка: 0 вляво и 1 вдясно, "
                           "обяснения: 0, картини: 4\n") != std::string::npos,
          "kiv.exe --check on the converted package: " + ran.out + ran.err);

    // Slips of a hand-edited file: the same Bulgarian sentence at the same
    // place as the Linux program gives (XmlLite's words and places differ
    // from libxml2's; the sentence comes from the text).
    struct Slip {
        const wchar_t* name;
        const char* bytes;
        const char* told; // after the file's name
    };
    const Slip slips[] = {
        {L"том и джери.xml", "<quiz>\n<name>Том & Джери</name>\n</quiz>\n",
         ":2:11: Знакът „&“ в текста започва име на знак като &amp;. За самия знак пишете "
         "&amp;. Или изнесете файла отново от програмата, в която е създаден. Проверката "
         "спира тук: след това място може да има и други грешки.\n"},
        {L"незатворен.xml", "<quiz>\n<question type=\"matching\">\n</quiz>\n",
         ":3:1: Тук стои </quiz>, а отвореният елемент е <question> от ред 2. Затворете го с "
         "</question> или поправете името. Или изнесете файла отново от програмата, в която е "
         "създаден. Проверката спира тук: след това място може да има и други грешки.\n"},
        {L"кавички.kiv", "title = “Столици”\n[[pair]]\nleft = \"a\"\nright = \"b\"\n",
         ":1:9: Текстът е в извити кавички, а TOML иска прави. Пишете прави кавички \"…\" (в "
         "Word: изключете „Замяна на прави кавички с извити“ или пишете в Notepad).\n"},
    };
    for (const Slip& slip : slips) {
        const std::filesystem::path file = folder / slip.name;
        put_file(file, slip.bytes);
        ran = run_kiv(exe, {L"--check", file.wstring()});
        const std::string expected = kiv::content::files::path_to_utf8(file) + slip.told;
        check(ran.exit_code == 1 && trimmed(ran.err) == trimmed(expected),
              "kiv.exe --check tells the slip as Linux does: " + ran.err);
    }

    // A folder named as a picture is called a folder.
    std::filesystem::create_directories(folder / L"картини" / L"мусала.png");
    const std::filesystem::path with_folder = folder / L"папка вместо картина.kiv";
    put_file(with_folder, "title = \"Т\"\n[[pair]]\nleft = \"а\"\nright = \"б\"\n"
                          "picture = \"картини/мусала.png\"\n");
    ran = run_kiv(exe, {L"--check", with_folder.wstring()});
    check(ran.exit_code == 1 &&
              trimmed(ran.err) == kiv::content::files::path_to_utf8(with_folder) +
                                      ":5:11: „картини/мусала.png“ е папка, а не картина. "
                                      "Напишете пътя до самия файл с картината.",
          "kiv.exe calls a folder named as a picture a folder: " + ran.err);

    ran = run_kiv(exe, {L"--version"});
    check(ran.exit_code == 0 && ran.out == "Kiv " KIV_PROJECT_VERSION "\n" &&
              ran.box_text.empty() && ran.window_title.empty(),
          "kiv.exe --version prints the project's version: " + ran.out);

    ran = run_kiv(exe, {L"--check", bad.wstring()});
    check(ran.exit_code == 1, "kiv.exe --check on a bad file: status 1");
    check(ran.err.starts_with(bad_utf8 + ":") && ran.out.empty(),
          "--check prints the errors on standard error: " + ran.err);

    // A usage error with standard error redirected: said there, no box that
    // would wait for a click no script gives.
    ran = run_kiv(exe, {L"--check", L"-x.toml"});
    check(ran.exit_code == 1, "kiv.exe --check -x.toml: status 1");
    check(ran.box_title.empty() && ran.window_title.empty(),
          "a usage error with output redirected shows no box: " + ran.box_text);
    check(ran.err.find("--check") != std::string::npos &&
              ran.err.find("Употреба:") != std::string::npos,
          "the usage error and the usage on standard error: " + ran.err);

    pictures_in_other_case_and_a_1251_csv(exe, examples, folder);
    std::filesystem::remove_all(folder);
}

// Links in a test's folder that lead out of it, planted from the Linux side
// by the script that runs this (Wine cannot make a Windows link, but follows
// these): a picture that is a link to a file outside, one reached through a
// link to a folder outside, one in a sibling folder whose name begins as the
// test's does; and a link that stays inside, which is read.
void links_out_of_the_folder(const std::wstring& exe, const std::filesystem::path& folder) {
    const std::filesystem::path test = folder / L"links.kiv";
    std::string links = "title = \"Връзки\"\ninstruction = \"и\"\n";
    for (const std::string picture :
         {"file-link.png", "folder-link/x.png", "sibling-link.png", "inside-link.png"})
        links +=
            "[[pair]]\nleft = \"" + picture + "\"\nright = \"д\"\npicture = \"" + picture + "\"\n";
    put_file(test, links);
    Ran ran = run_kiv(exe, {L"--check", test.wstring()});
    check(ran.exit_code == 1, "kiv.exe --check on pictures linked from outside: status 1");
    const std::string prefix = kiv::content::files::path_to_utf8(test) + ":";
    int line = 6;
    for (const char* picture : {"file-link.png", "folder-link/x.png", "sibling-link.png"}) {
        const std::string said = prefix + std::to_string(line) + ":11: Картината „" + picture +
                                 "“ е връзка към файл извън папката на теста.";
        check(ran.err.find(said) != std::string::npos,
              std::string("a link out of the folder is refused: ") + picture);
        line += 4;
    }
    check(ran.err.find("inside-link.png") == std::string::npos,
          "a link that stays inside the folder is read: " + ran.err);

    const std::filesystem::path inside = folder / L"inside.kiv";
    put_file(inside, "title = \"Т\"\ninstruction = \"и\"\n[[pair]]\nleft = \"а\"\nright = \"б\"\n"
                     "picture = \"inside-link.png\"\n");
    ran = run_kiv(exe, {L"--check", inside.wstring()});
    check(ran.exit_code == 0 && ran.out.find("картини: 1\n") != std::string::npos,
          "the picture behind a link inside the folder loads: " + ran.out + ran.err);
    std::filesystem::remove(test);
    std::filesystem::remove(inside);
}

// --- kiv.exe on paths past MAX_PATH and on pictures at Kiv's limits ---

// A folder of its own under the temporary folder, gone at the end.
class TempFolder {
public:
    explicit TempFolder(const std::wstring& prefix) {
        wchar_t temp[MAX_PATH + 1]{};
        GetTempPathW(MAX_PATH + 1, temp);
        m_path = std::filesystem::path(temp) / (prefix + std::to_wstring(GetCurrentProcessId()));
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        std::filesystem::create_directory(m_path, ignored);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Wine takes a path of any length, Windows only in the \\?\ form: files are
// made and looked at in that form here, so that this test's own steps would
// work on Windows as well.
std::wstring extended(const std::filesystem::path& path) {
    return L"\\\\?\\" + path.native();
}

bool is_file(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(extended(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::size_t files_in(const std::filesystem::path& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((extended(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    std::size_t count = 0;
    do
        count += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

// Every path kiv.exe takes, 300 characters and more: the test file opened in
// the window and checked, the pictures beside it, --convert IN OUT with the
// pictures folder it makes, --collect FOLDER --test FILE --out DIR. Each in
// the plain spelling and in the \\?\ form. Wine has no MAX_PATH limit, so it
// cannot show Windows's refusal; what it shows is that every one of them
// reaches a file of that depth, through the system's own calls, which take
// the \\?\ form (the C library's stat does not: it reads "?" as a wildcard).
void kiv_exe_on_long_paths(const std::wstring& exe, const std::filesystem::path& examples) {
    const TempFolder root(L"kiv-long-");
    std::filesystem::path deep = root.path();
    for (int i = 0; i < 8; ++i) {
        deep /= L"резултати-на-седми-клас-от-теста-" + std::to_wstring(100000 + i);
        CreateDirectoryW(extended(deep).c_str(), nullptr);
    }
    check(deep.native().size() > 300,
          "a folder of " + std::to_string(deep.native().size()) + " characters for the long paths");
    CreateDirectoryW(extended(deep / L"vrahove").c_str(), nullptr);
    CreateDirectoryW(extended(deep / L"7а").c_str(), nullptr);
    bool copied = CopyFileW((examples / "vrahove-na-balgariya.kiv").c_str(),
                            extended(deep / L"върхове.kiv").c_str(), FALSE) &&
                  CopyFileW((examples / "znamena.moodle.xml").c_str(),
                            extended(deep / L"знамена.moodle.xml").c_str(), FALSE);
    for (const wchar_t* peak : {L"botev", L"cherni-vrah", L"musala", L"perelik", L"vihren"})
        copied =
            copied &&
            CopyFileW((examples / L"vrahove" / (std::wstring(peak) + L".png")).c_str(),
                      extended(deep / L"vrahove" / (std::wstring(peak) + L".png")).c_str(), FALSE);
    HANDLE note = CreateFileW(extended(deep / L"7а" / L"бележка.txt").c_str(), GENERIC_WRITE, 0,
                              nullptr, CREATE_NEW, 0, nullptr);
    copied = copied && note != INVALID_HANDLE_VALUE;
    if (note != INVALID_HANDLE_VALUE)
        CloseHandle(note);
    check(copied, "the sample, its pictures and a class folder copied into the long folder");
    if (!copied)
        return;

    for (const bool in_extended_form : {false, true}) {
        const std::wstring spelled = in_extended_form ? extended(deep) : deep.native();
        const std::string form = in_extended_form ? " (\\\\?\\ form)" : " (plain)";
        const std::wstring test = spelled + L"\\върхове.kiv";
        Ran ran = run_kiv(exe, {L"--check", test});
        check(ran.exit_code == 0 && ran.out.find("картини: 5\n") != std::string::npos,
              "kiv.exe --check on a test at 300+ characters, with its five pictures" + form + ": " +
                  ran.out + ran.err);
        ran = run_kiv(exe, {test});
        check(ran.exit_code == 0 && ran.window_title.ends_with("Върхове на България") &&
                  ran.box_text.empty(),
              "kiv.exe opens the test at 300+ characters in its window" + form + ": " +
                  ran.window_title + ran.box_text);

        const std::wstring tag = in_extended_form ? L"2" : L"1";
        ran = run_kiv(exe, {L"--convert", spelled + L"\\знамена.moodle.xml",
                            spelled + L"\\знамена-" + tag + L".kiv"});
        check(ran.exit_code == 0 && is_file(deep / (L"знамена-" + tag + L".kiv")) &&
                  files_in(deep / (L"знамена-" + tag + L"-картини")) == 4,
              "kiv.exe --convert IN OUT at 300+ characters writes OUT and its 4 pictures" + form +
                  ": " + ran.out + ran.err);

        const std::wstring out = spelled + L"\\отчет-" + tag;
        CreateDirectoryW(extended(deep / (L"отчет-" + tag)).c_str(), nullptr);
        ran = run_kiv(exe, {L"--collect", spelled + L"\\7а", L"--test", test, L"--out", out});
        check(ran.exit_code <= 1 && ran.err.find("бележка.txt") != std::string::npos &&
                  is_file(deep / (L"отчет-" + tag) / L"attempts.csv") &&
                  is_file(deep / (L"отчет-" + tag) / L"report.html"),
              "kiv.exe --collect FOLDER --test FILE --out DIR at 300+ characters lists the folder "
              "and writes the reports" +
                  form + ": " + ran.out + ran.err);
    }
}

// A BMP of width × height in 32 bits a pixel, stored from its top row down
// (negative height): the upper half red, the lower half blue.
std::string top_down_bmp(int width, int height) {
    std::string pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels += y < height / 2 ? std::string("\x00\x00\xFF\xFF", 4)
                                     : std::string("\xFF\x00\x00\xFF", 4);
    auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const std::string info = le(40, 4) + le(static_cast<std::uint32_t>(width), 4) +
                             le(static_cast<std::uint32_t>(-height), 4) + le(1, 2) + le(32, 2) +
                             le(0, 4) + le(static_cast<std::uint32_t>(pixels.size()), 4) +
                             le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4);
    return "BM" + le(static_cast<std::uint32_t>(14 + 40 + pixels.size()), 4) + le(0, 4) +
           le(14 + 40, 4) + info + pixels;
}

// Valid pictures at Kiv's limits open as in the Qt program: the largest
// picture Kiv allows (4096 × 4096) in 16 bits a channel with alpha, and a BMP
// stored top row first, decoded by WIC in this process with their colours in
// place and opened by kiv.exe in its window; one pixel row more is refused.
void pictures_at_the_limits(const std::wstring& exe) {
    const TempFolder folder(L"kiv-limits-");
    const auto png = kiv::test_support::one_colour_rgba16_png(4096, 0x3333, 0x6666, 0x9999, 0xFFFF);
    put_file(folder.path() / L"голяма.png", std::string(png.begin(), png.end()));
    put_file(folder.path() / L"отгоре.bmp", top_down_bmp(64, 48));
    const std::filesystem::path test = folder.path() / L"граници.kiv";
    put_file(test, "title = \"Картини на границата\"\ninstruction = \"и\"\n"
                   "[[pair]]\nleft = \"голяма\"\nright = \"16 бита\"\npicture = \"голяма.png\"\n"
                   "[[pair]]\nleft = \"отгоре\"\nright = \"BMP\"\npicture = \"отгоре.bmp\"\n");

    const kiv::toolkit::win32::WicPictureDecoder decoder;
    const kiv::app::StartPlan plan =
        kiv::app::plan_start({kiv::content::files::path_to_utf8(test)}, decoder);
    check(plan.content.has_value(), "the test with pictures at the limits loads: " + plan.err);
    if (plan.content) {
        const auto& large = plan.content->Graphika[1].picture;
        check(large && large->width == 4096 && large->height == 4096 &&
                  (large->pixels.front() & 0xFFFFFFu) == 0x336699u &&
                  (large->pixels.back() & 0xFFFFFFu) == 0x336699u,
              "the 4096 × 4096 PNG of 16 bits a channel decoded whole, its colour in 8 bits");
        const auto& bmp = plan.content->Graphika[2].picture;
        check(bmp && bmp->width == 64 && bmp->height == 48 &&
                  (bmp->pixels.front() & 0xFFFFFFu) == 0xFF0000u &&
                  (bmp->pixels.back() & 0xFFFFFFu) == 0x0000FFu,
              "the top-down BMP decoded with its top row first (red above, blue below)");
    }

    Ran ran = run_kiv(exe, {L"--check", test.wstring()});
    check(ran.exit_code == 0 && ran.out.find("картини: 2\n") != std::string::npos,
          "kiv.exe --check on pictures at the limits: " + ran.out + ran.err);
    ran = run_kiv(exe, {test.wstring()});
    check(ran.exit_code == 0 && ran.window_title.ends_with("Картини на границата") &&
              ran.box_text.empty(),
          "kiv.exe opens the test with pictures at the limits: " + ran.window_title + ran.box_text);

    const auto over =
        kiv::test_support::one_colour_rgba16_png(4097, 0x3333, 0x6666, 0x9999, 0xFFFF);
    put_file(folder.path() / L"голяма.png", std::string(over.begin(), over.end()));
    ran = run_kiv(exe, {L"--check", test.wstring()});
    check(ran.exit_code == 1 && ran.err.find(":6:11:") != std::string::npos &&
              ran.err.find("голяма.png") != std::string::npos,
          "kiv.exe --check refuses a picture one pixel wider and taller than the limit, at its "
          "line: " +
              ran.err);
}

} // namespace

int main() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: kiv_files_e2e KIV_EXE EXAMPLES_FOLDER [LINKS_FOLDER]\n");
        return 2;
    }
    const std::wstring exe = argv[1];
    const std::filesystem::path examples = argv[2];
    const std::filesystem::path links = argc == 4 ? argv[3] : L"";
    LocalFree(static_cast<HLOCAL>(argv));

    picture_of_the_sample(examples);
    carried_pictures(examples);
    fitted_picture_in_area_and_view();
    instruction_with_lf_line_ends();
    kiv_exe_on_files(exe, examples);
    kiv_exe_on_long_paths(exe, examples);
    pictures_at_the_limits(exe);
    if (!links.empty())
        links_out_of_the_folder(exe, links);
    else
        std::printf("skip links out of the folder: no LINKS_FOLDER planted\n");

    return tally.summary();
}
