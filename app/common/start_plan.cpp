/*
 * Turns the command line into a StartPlan without printing or opening anything. plan_start first
 * takes out --question and --results wherever they stand and checks them. plan_start_with then
 * dispatches on the first remaining argument to help, version, --convert, --collect, --check or a
 * test file to run. convert_test_file checks OUT, loads IN, writes the carried pictures into their
 * folder and then OUT, undoing the folder if OUT fails. Every refusal of the command line itself
 * goes through usage_error, which appends the usage text and gives status 1.
 */
#include "app/common/start_plan.h"

#include "app/common/collect_plan.h"
#include "app/common/picture_folder.h"
#include "app/common/results_plan.h"
#include "content/files/check_report.h"
#include "content/files/control_escapes.h"
#include "content/files/file_access.h"
#include "content/files/file_kind.h"
#include "content/files/kiv/kiv_file.h"
#include "content/files/kiv/picture_names.h"
#include "content/files/text_checks.h"
#include "content/numbers.h"
#include "platform/file_facts.h"
#include "platform/same_file.h"
#include "platform/write_whole.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace kiv::app {

namespace {

StartPlan usage_error(std::string what) {
    StartPlan plan;
    // The one-line reason comes first and the whole usage after it, so the reader sees what was
    // wrong and then the right forms.
    plan.err = "Kiv: " + std::move(what) + "\n" + usage_text();
    plan.error_box = true;
    plan.usage_error = true;
    plan.exit_code = 1;
    return plan;
}

// A name from the command line, as it may be printed to a terminal.
std::string shown(const std::string& name) {
    // Names are passed through escape_controls so that control characters in a name never reach
    // the terminal as they are.
    return content::files::escape_controls(name);
}

bool is_option(const std::string& arg) {
    // A lone "-" is not an option, so it falls through as a file name; "-x" and "--check" are
    // options.
    return arg.size() > 1 && arg[0] == '-';
}

constexpr std::array known_options{"--help",  "--version",  "--convert", "--collect",
                                   "--check", "--question", "--results"};

// An option one or two letters off a known one: the one meant.
std::optional<std::string> meant_option(const std::string& arg) {
    // Exact known options and non-options give nothing, so only an unknown option can get a
    // suggestion; closest_name decides what counts as close.
    if (!is_option(arg) ||
        std::find(known_options.begin(), known_options.end(), arg) != known_options.end())
        return std::nullopt;
    return content::files::closest_name(arg, known_options);
}

// OUT of --convert is always Kiv's own file; a name of another kind would
// look like a file it is not.
bool names_kiv_file(const std::string& out) {
    const std::string extension =
        content::files::path_to_utf8(content::files::path_from_utf8(out).extension());
    std::string lower;
    // Lowering byte by byte lets ".KIV" and ".Toml" pass; a name with no extension gives an empty
    // string and is refused.
    for (const char c : extension)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == ".kiv" || lower == ".toml";
}

StartPlan plan_start_with(const std::vector<std::string>& args,
                          const content::files::QuestionSelector& selector,
                          const std::optional<std::string>& results_folder,
                          const base::PictureDecoder& decoder);

} // namespace

namespace {

// Why OUT was not written, as a teacher reads it: what to do about it.
std::string why_not_written(const platform::WriteResult& result) {
    using platform::WriteOutcome;
    // Each specific outcome says what to do. Written and Failed share the generic text, which
    // includes the writer's detail when one is given.
    switch (result.outcome) {
    case WriteOutcome::ReadOnly:
        return "файлът е само за четене и Kiv не го заменя. Изберете друго име за изхода или "
               "махнете защитата от запис, ако наистина искате да го замените.";
    case WriteOutcome::FolderReadOnly:
        return "в папката на изхода не може да се пише. Изберете друга папка или поискайте права "
               "за запис в нея.";
    case WriteOutcome::IsLink:
        return "това е връзка към друг файл и Kiv не пише през връзки. Дайте името на самия "
               "файл или ново име.";
    case WriteOutcome::NotRegular:
        return "това не е обикновен файл (папка или устройство). Дайте име на файл.";
    case WriteOutcome::NoFolder:
        return "папката на изхода не съществува. Създайте я или изберете друга папка.";
    case WriteOutcome::Exists:
        return "файлът вече съществува. Изберете друго име.";
    case WriteOutcome::Written:
    case WriteOutcome::Failed:
        break;
    }
    std::string text = "записът не стана";
    if (!result.detail.empty())
        text += " (" + result.detail + ")";
    return text + ". Файлът не е променен. Проверете правата за запис в папката и мястото на "
                  "диска.";
}

// The pictures from IN's folder that a test names and that are not found
// from the folder of out.
std::vector<std::string> pictures_not_beside(const content::files::AuthoredTest& test,
                                             const std::filesystem::path& out) {
    namespace fs = std::filesystem;
    // An OUT with no folder part, like "out.kiv", is looked up from the current directory.
    fs::path folder = out.parent_path();
    if (folder.empty())
        folder = ".";
    std::vector<std::string> names;
    // Only pictures that stay named by path are checked; carried ones are written beside OUT by
    // convert_test_file.
    for (const auto& pair : test.pairs)
        if (!pair.carried_picture)
            names.push_back(pair.picture);
    names.insert(names.end(), test.store.pictures_after_pairs.begin(),
                 test.store.pictures_after_pairs.end());
    std::vector<std::string> lost;
    for (const std::string& name : names) {
        // Empty names and names already listed are skipped, so a picture used by three pairs is
        // reported once.
        if (name.empty() || std::find(lost.begin(), lost.end(), name) != lost.end())
            continue;
        std::string relative = name;
        // Backslashes become slashes, so a name like "img\a.png" is looked up as a file in a
        // subfolder on every platform.
        std::replace(relative.begin(), relative.end(), '\\', '/');
        if (platform::file_facts(folder / content::files::path_from_utf8(relative)).kind !=
            platform::FileKind::File)
            lost.push_back(name);
    }
    return lost;
}

// Why OUT may not be written, as --convert says it; nothing when it may.
std::optional<std::string> output_refused(const std::string& in, const std::string& out) {
    namespace fs = std::filesystem;
    const fs::path in_path = content::files::path_from_utf8(in);
    const fs::path out_path = content::files::path_from_utf8(out);
    std::error_code in_ec;
    std::error_code out_ec;
    // weakly_canonical also resolves an OUT that does not exist yet, through the existing part of
    // its path. A failure on either side leaves the decision to same_file alone.
    const fs::path in_full = fs::weakly_canonical(in_path, in_ec);
    const fs::path out_full = fs::weakly_canonical(out_path, out_ec);
    // The file itself, not its name: a hard link, a symbolic link or another
    // spelling of the input's path is the input.
    if (platform::same_file(in_path, out_path) || (!in_ec && !out_ec && in_full == out_full))
        return "Kiv: " + shown(out) +
               ": това е файлът, от който се чете. Изберете друго име за "
               "изхода, за да не се загуби входът.\n";
    // Checked after the same-file test, so an OUT that is IN reports that reason even when its
    // extension is wrong as well.
    if (!names_kiv_file(out))
        return "Kiv: " + shown(out) +
               ": --convert записва файл на Kiv (TOML), а това име не свършва на .kiv. "
               "Дайте име като " +
               shown(content::files::path_to_utf8(content::files::path_from_utf8(out).stem())) +
               ".kiv, за да се отваря файлът с Kiv.\n";
    return std::nullopt;
}

// What --convert wrote: OUT, and the pictures IN carried in their folder.
std::string converted_text(const std::string& in, const std::string& out, std::size_t pictures,
                           const std::string& folder_name) {
    std::string text =
        "Kiv: тестът от " + shown(in) + " е записан в " + shown(out) + " (файл на Kiv).\n";
    // The verb agrees with the count: pictures == 1 picks the singular form, any other count the
    // plural.
    if (pictures != 0)
        text += "Kiv: " + content::counted(static_cast<long long>(pictures), "картина", "картини") +
                ", които " + shown(in) + " носи в себе си, " +
                (pictures == 1 ? "е записана" : "са записани") + " в новата папка „" + folder_name +
                "“ до " + shown(out) + ".\n";
    return text;
}

// The warning for the pictures beside IN that OUT names and will not find.
std::string lost_pictures_text(const std::string& in, const std::string& out,
                               const std::vector<std::string>& lost) {
    std::string names;
    for (const std::string& name : lost)
        names += (names.empty() ? "„" : ", „") + shown(name) + "“";
    return "Kiv: " + shown(out) + ": " +
           content::counted(static_cast<long long>(lost.size()), "картина", "картини") +
           " от папката на " + shown(in) + (lost.size() == 1 ? " не се намира" : " не се намират") +
           " от папката на изхода: " + names +
           ". Сложете изхода в папката на входа или преместете картините с него.\n";
}

} // namespace

StartPlan convert_test_file(const std::string& in, const std::string& out,
                            const base::PictureDecoder& decoder,
                            const content::files::QuestionSelector& selector,
                            const PictureWriter& write) {
    StartPlan plan;
    // Status 1 stays until OUT is written, so every early return reports failure.
    plan.exit_code = 1;
    if (auto refused = output_refused(in, out)) {
        plan.err = std::move(*refused);
        return plan;
    }
    content::files::LoadResult loaded = content::files::load_test_file(in, decoder, selector);
    // Both are needed: content shows the file loaded, and the authored test is what write_kiv_file
    // writes.
    if (!loaded.content || !loaded.authored) {
        plan.err = content::files::check_report(in, loaded).text;
        return plan;
    }
    content::files::AuthoredTest& test = *loaded.authored;
    const std::filesystem::path out_path = content::files::path_from_utf8(out);
    // The names of pictures beside IN are written as IN gives them, relative
    // to IN's folder; the pictures IN carries are written out beside OUT.
    const std::vector<std::string> lost = pictures_not_beside(test, out_path);
    const std::string folder_name =
        content::files::picture_folder_name(content::files::path_to_utf8(out_path.stem()));
    const std::vector<content::files::PictureFile> pictures =
        content::files::take_carried_pictures(test, folder_name);
    // The pictures first, all in a hidden folder that then takes its name in
    // one step; OUT, which names them, last: a run cut short leaves no OUT
    // and no folder of the pictures' name.
    std::optional<PictureFolder> folder;
    if (!pictures.empty()) {
        // The folder is made in OUT's parent. create, write and name each return a reason on
        // failure, and the first reason stops the chain.
        folder.emplace(out_path.parent_path() / content::files::path_from_utf8(folder_name),
                       folder_name, write);
        std::optional<std::string> why = folder->create();
        if (!why)
            why = folder->write(pictures);
        if (!why)
            why = folder->name();
        if (why) {
            plan.err = "Kiv: " + shown(out) + ": " + *why + "\n";
            return plan;
        }
    }
    const platform::WriteResult written = platform::write_whole(
        out_path, content::files::write_kiv_file(test), platform::Replace::KeepMode);
    if (!written.ok()) {
        // The folder made above is undone, so a failed write of OUT does not leave its pictures
        // behind.
        if (folder)
            folder->undo();
        plan.err = "Kiv: " + shown(out) + ": " + why_not_written(written) + "\n";
        return plan;
    }
    plan.out = converted_text(in, out, pictures.size(), folder_name);
    plan.exit_code = 0;
    // OUT was written, so the status stays 0; the pictures it will not find are reported on
    // standard error.
    if (!lost.empty())
        plan.err = lost_pictures_text(in, out, lost);
    return plan;
}

StartPlan plan_start(const std::vector<std::string>& args, const base::PictureDecoder& decoder) {
    // With no arguments, the built-in test runs and no results are kept.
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
    // Both options are taken wherever they stand, so "FILE --question 2" and "--question 2 FILE"
    // plan the same. Each value is the next argument, which must be neither empty nor option-like,
    // and each option may appear only once.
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
        // Only the first remaining argument is looked at: "--results DIR --check F" is refused,
        // because results belong to a test being run.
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
    // --results alone runs the built-in test with results kept, identified by the embedded file.
    // With --question but no file, it falls through to the refusal below.
    if (rest.empty() && results_folder && !selected) {
        StartPlan plan;
        plan.run = true;
        // There is no file table here, so the option's folder is the only source of settings.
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
                          const base::PictureDecoder& decoder) {
    const std::string& first = args.front();
    // --help and --version answer only when they stand alone. With more arguments or a --question,
    // they are refused below as unknown options.
    if (first == "--help" && args.size() == 1 && selector.empty()) {
        StartPlan plan;
        plan.out = usage_text();
        return plan;
    }
    if (first == "--version" && args.size() == 1 && selector.empty()) {
        StartPlan plan;
        plan.out = version_text();
        return plan;
    }
    if (first == "--convert") {
        // Exactly IN and OUT are required, and neither may start with '-'.
        if (args.size() != 3 || is_option(args[1]) || is_option(args[2]))
            return usage_error("след --convert се очакват два файла: вход и изход.");
        return convert_test_file(args[1], args[2], decoder, selector, write_new_picture());
    }
    // --collect reads its own arguments; the --question selector is passed on to it.
    if (first == "--collect")
        return plan_collect(args, selector);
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
    // Checked before the argument count, so a misspelt option anywhere, as in "kiv file --chek",
    // gets a suggestion rather than a count of arguments.
    for (const std::string& arg : args)
        if (const auto meant = meant_option(arg))
            return usage_error("непозната възможност „" + shown(arg) +
                               "“. Може би имате предвид „" + *meant + "“?");
    if (is_option(first))
        return usage_error("непозната възможност „" + shown(first) + "“.");
    if (args.size() != 1)
        return usage_error(
            "един тест се отваря наведнъж; дадени са " +
            content::counted(static_cast<long long>(args.size()), "аргумент", "аргумента") + ".");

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
    // A loaded file with no authored test has no table, which leaves --results as the only source
    // of settings.
    plan.results = results_settings(loaded.authored ? loaded.authored->results : std::nullopt,
                                    first, results_folder);
    // The identity stays default-constructed when no results are kept.
    if (plan.results)
        plan.identity = test_file_identity(first, loaded);
    return plan;
}

} // namespace

} // namespace kiv::app
