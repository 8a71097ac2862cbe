// A learner's attempts kept by kiv.exe's windows, under Wine: the results
// story (tests/story/results_story.h), each start made as main() makes it,
// the name window driven through its own message loop, what is spoken heard
// through the recording uiautomationcore.dll when Wine loads it.
//
//   kiv_results_e2e [READ-ONLY-FOLDER]
//       the story; the folder, made read-only from Linux (chattr +i, which
//       stops root too), is where a record cannot be written
//   kiv_results_e2e --moved FOLDER
//       the next start, once FOLDER is writable again: the record the story
//       left waiting for it is moved there
//
// Prints "N passed, M failed".
#include "app/common/learner_results.h"
#include "app/common/start_plan.h"
#include "app/win32/program.h"
#include "e2e_support.h"
#include "frontends/win32/desktop.h"
#include "frontends/win32/wic_picture_decoder.h"
#include "platform/utf16.h"
#include "results/deliver.h"
#include "story/results_story.h"
#include "win32_learner_driver.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace {

namespace fs = std::filesystem;
using kiv::platform::narrow;
using kiv::toolkit::win32::Desktop;
using Results = kiv::app::LearnerResults<kiv::app::Win32FrontEnd>;

kiv::e2e::Driver driver;

class Win32ResultsFrontEnd : public kiv::story::ResultsFrontEnd {
public:
    explicit Win32ResultsFrontEnd(fs::path read_only) : m_read_only(std::move(read_only)) {
        driver.use(m_idle);
    }
    ~Win32ResultsFrontEnd() override { finish(); }
    Win32ResultsFrontEnd(const Win32ResultsFrontEnd&) = delete;
    Win32ResultsFrontEnd& operator=(const Win32ResultsFrontEnd&) = delete;

    kiv::story::LearnerDriver& ui() override { return m_ui; }

    bool start(const fs::path& test_file,
               const std::function<void(const kiv::toolkit::Window&)>& in_name_window) override {
        finish();
        m_plan = std::make_unique<kiv::app::StartPlan>(
            kiv::app::plan_start({kiv::platform::narrow(test_file.wstring())}, m_decoder));
        if (!m_plan->run || !m_plan->results || !m_plan->content) {
            driver.check(false, "the test file turns results on: " + m_plan->err);
            return false;
        }
        m_results = std::make_unique<Results>(*m_plan);
        m_results->on_name_window = [&in_name_window](kiv::run::Kiv_Uchenik& window,
                                                      Desktop& desktop) {
            driver.use(desktop);
            Desktop::post([&window, &in_name_window] {
                in_name_window(window);
                // A failed step must not leave the window open, holding the
                // test up: the close box ends it.
                if (const HWND open = driver.window(window); open && !window.closed()) {
                    SendMessageW(open, WM_CLOSE, 0, 0);
                    driver.pump();
                }
                // The driver's pumping took the quit the window's end posted;
                // the window's own loop must see it.
                if (driver.take_quit())
                    PostQuitMessage(0);
            });
        };
        const bool started = m_results->ask_learner();
        // The name window's desktop is gone with its loop.
        driver.use(m_idle);
        if (!started)
            return false;
        m_program = std::make_unique<kiv::app::Program>(*m_plan->content);
        driver.use(m_program->desktop());
        m_results->keep(m_program->kiv(), *m_plan->content,
                        [this](const std::string& s) { m_told.push_back(s); });
        driver.pump();
        return true;
    }

    kiv::run::Kiv& kiv() override { return m_program->kiv(); }
    const kiv::content::TestContent& content() override { return *m_plan->content; }
    std::string test_sha256() override { return m_plan->identity.sha256; }

    bool run_until(const std::function<bool()>& done) override {
        for (int i = 0; i < 500; ++i) {
            if (done())
                return true;
            Sleep(10);
            driver.pump();
        }
        return done();
    }

    bool ends_after(const std::function<void()>& step) override {
        driver.take_quit();
        step();
        for (int i = 0; i < 500; ++i) {
            if (driver.take_quit())
                return true;
            Sleep(10);
        }
        return false;
    }

    std::vector<std::string> told() override { return m_told; }

    void finish() override {
        driver.use(m_idle);
        m_program.reset();
        m_results.reset();
        m_plan.reset();
        m_told.clear();
        driver.pump();
    }

    std::optional<bool> end_session() override {
        const HWND main = driver.window(m_program->kiv());
        if (!main)
            return false;
        return SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) == TRUE;
    }

    void session_goes_on() override {
        // WM_ENDSESSION with FALSE: some program refused, the session stays.
        if (const HWND main = driver.window(m_program->kiv()))
            SendMessageW(main, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    }

    kiv::story::ReadOnlyFolder read_only_folder(const fs::path&) override {
        if (m_read_only.empty())
            return {
                {}, "none given; scripts/test-windows.sh makes one from Linux with chattr +i", {}};
        // Proof, not faith: a file made there means it is not read-only.
        const fs::path probe = m_read_only / "kiv-read-only-probe";
        const HANDLE made = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (made != INVALID_HANDLE_VALUE) {
            CloseHandle(made);
            DeleteFileW(probe.c_str());
            return {{}, kiv::platform::narrow(m_read_only.wstring()) + " can still be written", {}};
        }
        // Made writable again only from Linux: the next run (--moved) sees
        // the record moved.
        return {m_read_only, {}, {}};
    }

private:
    kiv::e2e::Win32LearnerDriver m_ui{driver};
    // What the driver pumps between programs: no windows.
    Desktop m_idle;
    const kiv::toolkit::win32::WicPictureDecoder m_decoder;
    fs::path m_read_only;
    std::unique_ptr<kiv::app::StartPlan> m_plan;
    std::unique_ptr<Results> m_results;
    std::unique_ptr<kiv::app::Program> m_program;
    std::vector<std::string> m_told;
};

fs::path work_folder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return fs::path(temp) / ("kiv-results-e2e-" + std::to_string(GetCurrentProcessId()));
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const fs::path work = work_folder();
    fs::remove_all(work);
    fs::create_directories(work);
    if (args.size() == 2 && args[0] == "--moved") {
        Win32ResultsFrontEnd front_end({});
        kiv::story::check_moved_on_next_start(front_end, work, kiv::platform::widen(args[1]));
    } else {
        Win32ResultsFrontEnd front_end(args.empty() ? fs::path()
                                                    : fs::path(kiv::platform::widen(args[0])));
        kiv::story::run_results_story(front_end, work);
    }
    fs::remove_all(work);
    return driver.summary();
}
