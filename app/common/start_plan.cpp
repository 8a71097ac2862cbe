#include "app/common/start_plan.h"

#include <utility>

namespace kiv::app {

namespace {

StartPlan usage_error(std::string what) {
    StartPlan plan;
    plan.err = "Kiv: " + std::move(what) + "\n" + usage_text();
    plan.error_box = true;
    plan.exit_code = 1;
    return plan;
}

bool is_option(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

} // namespace

std::string usage_text() {
    return "Употреба:\n"
           "  kiv                 вграденият тест\n"
           "  kiv ФАЙЛ            тестът във ФАЙЛ\n"
           "  kiv --check ФАЙЛ    проверка на ФАЙЛ: кратък отчет или всяка грешка\n"
           "  kiv --help          този текст\n";
}

content::files::LoadResult load_any_test_file(const std::string& path,
                                              const content::files::PictureDecoder& decoder) {
    return content::files::load_test_file(path, decoder);
}

StartPlan plan_start(const std::vector<std::string>& args,
                     const content::files::PictureDecoder& decoder) {
    if (args.empty()) {
        StartPlan plan;
        plan.run = true;
        return plan;
    }
    const std::string& first = args.front();
    if (first == "--help" && args.size() == 1) {
        StartPlan plan;
        plan.out = usage_text();
        return plan;
    }
    if (first == "--check") {
        if (args.size() != 2 || is_option(args[1]))
            return usage_error("след --check се очаква точно един файл.");
        const content::files::CheckReport report =
            content::files::check_report(args[1], load_any_test_file(args[1], decoder));
        StartPlan plan;
        (report.exit_code == 0 ? plan.out : plan.err) = report.text;
        plan.exit_code = report.exit_code;
        return plan;
    }
    if (is_option(first))
        return usage_error("непозната възможност „" + first + "“.");
    if (args.size() != 1)
        return usage_error("един тест се отваря наведнъж; дадени са " +
                           std::to_string(args.size()) + " аргумента.");

    content::files::LoadResult loaded = load_any_test_file(first, decoder);
    if (!loaded.content) {
        // Nothing of the file is shown: every error, then the status.
        StartPlan plan;
        plan.err = content::files::check_report(first, loaded).text;
        plan.error_box = true;
        plan.exit_code = 1;
        return plan;
    }
    StartPlan plan;
    plan.run = true;
    plan.content = std::move(loaded.content);
    return plan;
}

} // namespace kiv::app
