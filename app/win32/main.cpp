// The Windows program: what the command line asks for
// (app/common/start_plan.h), then, to run a test, the one start-up with
// native controls and the message loop until "Exit" or the close box.
#include "app/common/learner_results.h"
#include "app/common/start_plan.h"
#include "app/win32/console.h"
#include "app/win32/error_box.h"
#include "app/win32/program.h"
#include "frontends/win32/wic_picture_decoder.h"
#include "platform/utf16.h"

#include <string>
#include <vector>
#include <windows.h>

// After <windows.h>, which it needs.
#include <shellapi.h>

namespace {

// The arguments as UTF-16, whatever the code page: "Open with" and a
// double-click hand over paths with Cyrillic letters.
std::vector<std::string> utf8_arguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return args;
    for (int i = 1; i < count; ++i)
        args.push_back(kiv::platform::narrow(wide[i]));
    LocalFree(static_cast<HLOCAL>(wide));
    return args;
}

void message_box(const std::string& text, UINT icon) {
    MessageBoxW(nullptr, kiv::platform::widen(text).c_str(), L"Kiv", MB_OK | icon);
}

} // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*command_line*/,
                   int /*show*/) {
    const kiv::toolkit::win32::WicPictureDecoder decoder;
    kiv::app::StartPlan plan = kiv::app::plan_start(utf8_arguments(), decoder);
    // A check asked from a file manager has nowhere to print: its report
    // shows in a box instead.
    if (!kiv::app::write_out(plan.out, false))
        message_box(plan.out, MB_ICONINFORMATION);
    // A usage error printed to a console or a redirected stream is read
    // there; a bad test file gets its box as well, for a double-click.
    const bool err_printed = kiv::app::write_out(plan.err, true);
    if (!plan.err.empty() && (!err_printed || (plan.error_box && !plan.usage_error)))
        kiv::app::show_error_box(plan.err);
    if (!plan.run)
        return plan.exit_code;

    // With results on, the learner's name comes before the test.
    kiv::app::LearnerResults<kiv::app::Win32FrontEnd> results(plan);
    if (results.on() && !results.ask_learner())
        return 0;

    const kiv::content::TestContent& content =
        plan.content ? *plan.content : kiv::content::built_in_content();
    kiv::app::Program program(content);
    results.keep(program.kiv(), content, &kiv::app::Win32FrontEnd::tell);
    return program.run();
}
