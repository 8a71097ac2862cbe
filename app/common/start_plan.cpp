#include "app/common/start_plan.h"

#include "app/common/collect_plan.h"
#include "app/common/results_plan.h"
#include "content/files/check_report.h"
#include "content/files/file_access.h"
#include "content/files/file_kind.h"
#include "content/files/kiv/kiv_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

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

StartPlan plan_start_with(const std::vector<std::string>& args,
                          const content::files::QuestionSelector& selector,
                          const std::optional<std::string>& results_folder,
                          const toolkit::PictureDecoder& decoder);

} // namespace

std::string usage_text() {
    namespace files = content::files;
    std::string text =
        "Употреба:\n"
        "  kiv                 вграденият тест\n"
        "  kiv ФАЙЛ            тестът във ФАЙЛ\n"
        "  kiv --check ФАЙЛ    проверка на ФАЙЛ: кратък отчет или всяка грешка\n"
        "  kiv --convert ВХОД ИЗХОД\n"
        "                      тестът от ВХОД се записва като файл на Kiv (TOML) в ИЗХОД\n"
        "  --question ИМЕ|N    с ФАЙЛ, --check или --convert: кой въпрос от файл\n"
        "                      " +
        files::kinds_with_questions("или") + " (по име или по номер от 1)\n" +
        "  --results ПАПКА     с ФАЙЛ или без файл: резултатът на всеки ученик се\n"
        "                      записва в ПАПКА (тя трябва да съществува)\n" +
        collect_usage_text() +
        "  kiv --help          този текст\n"
        "ФАЙЛ и ВХОД са от един от тези видове, познати по съдържанието:\n";
    for (const files::FileKindEntry& kind : files::file_kinds()) {
        std::string name(kind.usage_name);
        name.resize(std::max<std::size_t>(name.size() + 1, 20), ' ');
        text += "  " + name + std::string(kind.usage_text) + "\n";
    }
    return text;
}

namespace {

// Writes the bytes to a file beside `target` and renames it over `target`, so
// that a failure part way leaves `target` as it was. Returns what went wrong,
// empty on success.
std::string write_whole_file(const std::filesystem::path& target, const std::string& bytes) {
    namespace fs = std::filesystem;
    fs::path temp = target;
    temp += ".kiv-tmp";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return "файлът не може да се създаде. Проверете папката и правата за запис в нея.";
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return "записът не завърши (пълен диск?). Файлът не е променен.";
        }
    }
#ifdef _WIN32
    const bool renamed = MoveFileExW(temp.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    fs::rename(temp, target, ec);
    const bool renamed = !ec;
#endif
    if (!renamed) {
        fs::remove(temp, ec);
        return "файлът не може да се замени. Проверете дали не е отворен другаде и правата "
               "за запис.";
    }
    return {};
}

StartPlan convert(const std::string& in, const std::string& out,
                  const toolkit::PictureDecoder& decoder,
                  const content::files::QuestionSelector& selector) {
    namespace fs = std::filesystem;
    StartPlan plan;
    plan.exit_code = 1;
    const fs::path in_path = content::files::path_from_utf8(in);
    const fs::path out_path = content::files::path_from_utf8(out);
    std::error_code ec;
    std::error_code in_ec;
    std::error_code out_ec;
    const fs::path in_full = fs::weakly_canonical(in_path, in_ec);
    const fs::path out_full = fs::weakly_canonical(out_path, out_ec);
    // A link or a second name of the input counts as the input.
    if (fs::equivalent(in_path, out_path, ec) || (!in_ec && !out_ec && in_full == out_full)) {
        plan.err = "Kiv: " + out +
                   ": това е файлът, от който се чете. Изберете друго име за "
                   "изхода, за да не се загуби входът.\n";
        return plan;
    }
    content::files::LoadResult loaded = content::files::load_test_file(in, decoder, selector);
    if (!loaded.content || !loaded.authored) {
        plan.err = content::files::check_report(in, loaded).text;
        return plan;
    }
    const std::string failed =
        write_whole_file(out_path, content::files::write_kiv_file(*loaded.authored));
    if (!failed.empty()) {
        plan.err = "Kiv: " + out + ": " + failed + "\n";
        return plan;
    }
    plan.out = "Kiv: тестът от " + in + " е записан в " + out + " (файл на Kiv).\n";
    plan.exit_code = 0;
    return plan;
}

} // namespace

StartPlan plan_start(const std::vector<std::string>& args, const toolkit::PictureDecoder& decoder) {
    if (args.empty()) {
        StartPlan plan;
        plan.run = true;
        return plan;
    }
    // --question goes with whatever names a file and --results with a test
    // to run; they are taken out first.
    content::files::QuestionSelector selector;
    bool selected = false;
    std::optional<std::string> results_folder;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--results") {
            if (results_folder)
                return usage_error("--results се дава само веднъж.");
            if (i + 1 >= args.size() || args[i + 1].empty() || is_option(args[i + 1]))
                return usage_error("след --results се очаква папка за резултатите.");
            results_folder = args[++i];
            continue;
        }
        if (args[i] != "--question") {
            rest.push_back(args[i]);
            continue;
        }
        if (selected)
            return usage_error("--question се дава само веднъж.");
        if (i + 1 >= args.size() || args[i + 1].empty() || is_option(args[i + 1]))
            return usage_error("след --question се очаква име или номер на въпрос.");
        selector.text = args[++i];
        selected = true;
    }
    if (results_folder) {
        if (!rest.empty() && is_option(rest.front()))
            return usage_error("--results се дава само с тест за решаване: с ФАЙЛ или без файл.");
        if (const std::string problem = results_folder_problem(*results_folder); !problem.empty()) {
            StartPlan plan;
            plan.err = "Kiv: " + problem + "\n";
            plan.error_box = true;
            plan.exit_code = 1;
            return plan;
        }
    }
    if (rest.empty() && results_folder && !selected) {
        StartPlan plan;
        plan.run = true;
        plan.results = results_settings(std::nullopt, {}, results_folder);
        plan.identity = built_in_identity();
        return plan;
    }
    if (rest.empty())
        return usage_error("--question е дадено без файл.");
    return plan_start_with(rest, selector, results_folder, decoder);
}

namespace {

StartPlan plan_start_with(const std::vector<std::string>& args,
                          const content::files::QuestionSelector& selector,
                          const std::optional<std::string>& results_folder,
                          const toolkit::PictureDecoder& decoder) {
    const std::string& first = args.front();
    if (first == "--help" && args.size() == 1 && selector.empty()) {
        StartPlan plan;
        plan.out = usage_text();
        return plan;
    }
    if (first == "--convert") {
        if (args.size() != 3 || is_option(args[1]) || is_option(args[2]))
            return usage_error("след --convert се очакват два файла: вход и изход.");
        return convert(args[1], args[2], decoder, selector);
    }
    if (first == "--collect")
        return plan_collect(args, selector, decoder);
    if (first == "--check") {
        if (args.size() != 2 || is_option(args[1]))
            return usage_error("след --check се очаква точно един файл.");
        const content::files::CheckReport report =
            content::files::check_test_file(args[1], decoder, selector);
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

    content::files::LoadResult loaded = content::files::load_test_file(first, decoder, selector);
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
    plan.results = results_settings(loaded.authored ? loaded.authored->results : std::nullopt,
                                    first, results_folder);
    if (plan.results)
        plan.identity = test_file_identity(first);
    return plan;
}

} // namespace

} // namespace kiv::app
