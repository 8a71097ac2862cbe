// A learner's attempt kept by kiv.exe's windows, under Wine: the name window
// typed into and confirmed with Enter through the program's own message
// loop, the pairs and "Оцени" by their controls, the record read back and
// graded again; an unfinished attempt on "Exit" and on the close box; a
// folder that is not there sends the record to the outbox, and the next
// start moves it. Prints "N passed, M failed".
#include "app/common/learner_results.h"
#include "app/common/start_plan.h"
#include "app/win32/program.h"
#include "e2e_support.h"
#include "results/interaction.h"
#include "results/record_reader.h"
#include "toolkit/win32/desktop.h"
#include "toolkit/win32/utf.h"
#include "toolkit/win32/wic_picture_decoder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

namespace {

namespace fs = std::filesystem;
using kiv::e2e::Driver;
using kiv::toolkit::win32::Desktop;
using kiv::toolkit::win32::narrow;
using kiv::toolkit::win32::widen;
using Results = kiv::app::LearnerResults<Desktop>;

Driver driver;

void check(bool ok, const std::string& what) {
    driver.check(ok, what);
}

const char* const test_text = "title = \"Столици\"\n"
                              "[[pair]]\nleft = \"България\"\nright = \"София\"\n"
                              "[[pair]]\nleft = \"Гърция\"\nright = \"Атина\"\n"
                              "[[pair]]\nleft = \"Сърбия\"\nright = \"Белград\"\n"
                              "[results]\nfolder = \"FOLDER\"\nask = [\"name\", \"class\"]\n";

std::vector<fs::path> records_in(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json")
            out.push_back(entry.path());
    return out;
}

std::size_t files_in(const fs::path& folder) {
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        n += entry.is_regular_file() ? 1 : 0;
    return n;
}

kiv::results::Record read_back(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return kiv::results::read_record(bytes).record.value_or(kiv::results::Record{});
}

// The visible edit boxes of a window, in their order.
std::vector<HWND> edit_boxes(HWND window) {
    std::vector<HWND> boxes;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) -> BOOL {
            if (kiv::e2e::class_name(child) == "edit" && IsWindowVisible(child))
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

void post_key(HWND to, WPARAM key) {
    PostMessageW(to, WM_KEYDOWN, key, 1);
    PostMessageW(to, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

// Once the name window's loop runs: the name and the class typed as
// characters, then Enter or Esc as keys through the loop's keyboard handling.
void type_name_when_shown(const std::string& name, const std::string& group, WPARAM last_key) {
    Desktop::post([name, group, last_key] {
        const HWND window = FindWindowW(nullptr, L"Kiv: кой решава теста");
        check(window != nullptr, "the name window is on screen");
        const std::vector<HWND> boxes = edit_boxes(window);
        check(boxes.size() == 2, "the name window shows a name box and a class box");
        if (boxes.size() != 2)
            return;
        check(GetFocus() == boxes[0], "the name box has the focus");
        check(kiv::e2e::name_label(boxes[0]) == "Име и фамилия",
              "the name box is named for a screen reader: " + kiv::e2e::name_label(boxes[0]));
        check((GetWindowLongW(boxes[0], GWL_STYLE) & ES_READONLY) == 0,
              "the name box can be typed into");
        for (std::size_t i = 0; i < 2; ++i)
            for (const wchar_t c : widen(i == 0 ? name : group))
                SendMessageW(boxes[i], WM_CHAR, c, 1);
        SetFocus(boxes[1]);
        post_key(boxes[1], last_key);
    });
}

std::string start_test_file(const fs::path& dir, const std::string& folder) {
    std::string text = test_text;
    text.replace(text.find("FOLDER"), 6, folder);
    const fs::path path = dir / "stolitsi.toml";
    std::ofstream(path, std::ios::binary) << text;
    return narrow(path.wstring());
}

// The test's window: pick the rows of each line and press "Избрах".
void record_lines(kiv::app::Program& program,
                  const std::vector<std::pair<std::string, std::string>>& lines) {
    kiv::run::Kiv& kiv = program.kiv();
    for (const auto& [l, r] : lines) {
        const auto find = [](const kiv::toolkit::ListBox& list, const std::string& text) {
            for (int i = 0; i < list.count(); ++i)
                if (list.text(i) == text)
                    return i;
            return -1;
        };
        driver.click_row(driver.control(kiv, "Slowo(0)"), find(kiv.Slowo[0], l));
        driver.click_row(driver.control(kiv, "Slowo(1)"), find(kiv.Slowo[1], r));
        driver.click(driver.control(kiv, "Uprawl(0)"));
    }
}

void graded_attempt(const kiv::app::StartPlan& plan, const fs::path& out) {
    Results results(plan);
    type_name_when_shown("Мария Петрова ", "7а", VK_RETURN);
    check(results.ask_learner(), "Enter in the name window starts the test");
    kiv::app::Program program(*plan.content);
    driver.use(program.desktop());
    std::string told;
    results.keep(program.kiv(), *plan.content, [&told](const std::string& s) { told = s; });
    kiv::run::Kiv& kiv = program.kiv();
    record_lines(program, {{"България", "София"}, {"Гърция", "Белград"}, {"Сърбия", "Атина"}});
    // "Избрах" with nothing chosen re-reads the counts for "Оцени".
    driver.click(driver.control(kiv, "Uprawl(0)"));
    driver.click(driver.control(kiv, "Uprawl(2)"));
    const HWND caption = driver.control(kiv, "Ndapis");
    for (int i = 0; i < 200 && kiv::e2e::window_text(caption).rfind("Верни", 0) != 0; ++i) {
        Sleep(10);
        driver.pump();
    }
    const std::string shown = kiv::e2e::window_text(caption);
    check(shown == "Верни: 33%", "the grade shows once the record is kept: " + shown);
    const auto files = records_in(out);
    check(files.size() == 1, "one record in the folder");
    check(told.empty(), "nothing is said when the record reached its folder");
    if (files.size() != 1)
        return;
    // The learner's name stays readable in the file's name: a UTF-8 name
    // taken for the ANSI code page would show as "ÐœÐ°Ñ€...".
    check(files.front().filename().wstring().find(L"Мария_Петрова") != std::wstring::npos,
          "the record's file name carries the learner's name: " +
              narrow(files.front().filename().wstring()));
    const kiv::results::Record record = read_back(files.front());
    check(record.learner == "Мария Петрова" && record.group == "7а",
          "the record names the learner, trimmed, and the class: " + record.learner);
    check(record.completion && record.response.size() == 3, "the record holds the three lines");
    const kiv::content::Grade again = kiv::results::grade_response(
        *plan.content, kiv::results::interaction_of(*plan.content), record.response);
    check("Верни: " + std::to_string(again.percent) + "%" == shown,
          "the record grades again to the grade shown");
    driver.menu(driver.window(kiv), "Exit");
    check(records_in(out).size() == 1, "Exit after the grade writes nothing more");
}

void unfinished_attempts(const kiv::app::StartPlan& plan, const fs::path& out) {
    const std::function<void(kiv::app::Program&)> ways[] = {
        [](kiv::app::Program& p) { driver.menu(driver.window(p.kiv()), "Exit"); },
        [](kiv::app::Program& p) {
            SendMessageW(driver.window(p.kiv()), WM_CLOSE, 0, 0);
            driver.pump();
        },
    };
    std::size_t expected = records_in(out).size();
    for (const auto& leave : ways) {
        Results results(plan);
        type_name_when_shown("Иван", "7б", VK_RETURN);
        check(results.ask_learner(), "the name window lets Иван start");
        kiv::app::Program program(*plan.content);
        driver.use(program.desktop());
        results.keep(program.kiv(), *plan.content, [](const std::string&) {});
        record_lines(program, {{"България", "Атина"}});
        leave(program);
        ++expected;
        for (int i = 0; i < 200 && records_in(out).size() < expected; ++i) {
            Sleep(10);
            driver.pump();
        }
        check(driver.take_quit(), "leaving ends the message loop once the record is kept");
    }
    int unfinished = 0;
    for (const fs::path& file : records_in(out)) {
        const kiv::results::Record record = read_back(file);
        if (record.learner == "Иван" && !record.completion && record.response.size() == 1)
            ++unfinished;
    }
    check(unfinished == 2, "Exit and the close box each keep an unfinished attempt");
}

void outbox_until_the_next_start(const fs::path& dir) {
    const kiv::toolkit::win32::WicPictureDecoder decoder;
    const kiv::app::StartPlan plan = kiv::app::plan_start({start_test_file(dir, "later")}, decoder);
    // The known folder of local application data, in Wine's own prefix.
    const fs::path outbox = kiv::results::default_outbox();
    const std::size_t waiting_before = files_in(outbox);
    {
        Results results(plan);
        type_name_when_shown("Петя", "7в", VK_RETURN);
        check(results.ask_learner(), "the name window lets Петя start");
        kiv::app::Program program(*plan.content);
        driver.use(program.desktop());
        std::string told;
        results.keep(program.kiv(), *plan.content, [&told](const std::string& s) { told = s; });
        driver.menu(driver.window(program.kiv()), "Exit");
        for (int i = 0; i < 200 && told.empty(); ++i) {
            Sleep(10);
            driver.pump();
        }
        check(!told.empty(), "the learner is told where the record is kept: " + told);
        driver.take_quit();
    }
    check(files_in(outbox) == waiting_before + 1, "the record waits in the outbox");
    check(!fs::exists(dir / "later"), "Kiv never makes the results folder");
    fs::create_directory(dir / "later");
    { Results next(plan); }
    check(records_in(dir / "later").size() == 1 && files_in(outbox) == waiting_before,
          "the next start moves the record to its folder");
}

void esc_ends_with_nothing(const kiv::app::StartPlan& plan, const fs::path& out) {
    const std::size_t before = records_in(out).size();
    Results results(plan);
    type_name_when_shown("Мария", "7а", VK_ESCAPE);
    check(!results.ask_learner(), "Esc in the name window ends Kiv");
    check(records_in(out).size() == before, "nothing is written after Esc");
}

} // namespace

int main() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const fs::path dir =
        fs::path(temp) / ("kiv-results-e2e-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");

    const kiv::toolkit::win32::WicPictureDecoder decoder;
    const kiv::app::StartPlan plan = kiv::app::plan_start({start_test_file(dir, "out")}, decoder);
    check(plan.run && plan.results.has_value(), "the test file's [results] turns results on");
    if (plan.run && plan.results) {
        graded_attempt(plan, dir / "out");
        unfinished_attempts(plan, dir / "out");
        esc_ends_with_nothing(plan, dir / "out");
        outbox_until_the_next_start(dir);
    }
    fs::remove_all(dir);
    return driver.summary();
}
